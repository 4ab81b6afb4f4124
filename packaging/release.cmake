# SPDX-License-Identifier: GPL-2.0-or-later
# The release: TOMERACK_RELEASE_DATE (YYYY-MM-DD) and TOMERACK_RELEASE_NOTES (its list of
# changes, as written) from the newest entry of CHANGELOG.md, a heading
# "## VERSION (DATE)" and its items. Changes not released yet stand above it, under
# "## Unreleased", and are no release's.
set(changelog ${CMAKE_CURRENT_SOURCE_DIR}/CHANGELOG.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
file(READ ${changelog} text)
function(next_entry text result)
  string(FIND "${text}" "\n## " start)
  math(EXPR start "${start} + 1")
  string(SUBSTRING "${text}" ${start} -1 text)
  set(${result} "${text}" PARENT_SCOPE)
endfunction()
next_entry("${text}" text)
if(text MATCHES "^## Unreleased\n")
  next_entry("${text}" text)
endif()
string(FIND "${text}" "\n## " end)
string(SUBSTRING "${text}" 0 ${end} entry)
string(REGEX MATCH "^## ([0-9.]+) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)\n" heading
  "${entry}")
if(NOT heading)
  message(FATAL_ERROR "CHANGELOG.md: the newest entry's heading is not \"## VERSION (YYYY-MM-DD)\"")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR
    "CHANGELOG.md's newest entry is ${CMAKE_MATCH_1}; the project is ${PROJECT_VERSION}")
endif()
set(TOMERACK_RELEASE_DATE ${CMAKE_MATCH_2})
string(LENGTH "${heading}" skip)
string(SUBSTRING "${entry}" ${skip} -1 notes)
string(STRIP "${notes}" TOMERACK_RELEASE_NOTES)
