# SPDX-License-Identifier: GPL-2.0-or-later
# What the Windows cross build needs beyond the choice of host and window: Win32's
# definitions, a font converter made for the build machine, the header-only libraries of
# the build machine, and no symbols in what is handed out. Included by the top-level
# CMakeLists.txt; the targets are the same graph as on Linux.

string(APPEND CMAKE_EXE_LINKER_FLAGS_RELEASE " -s")
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)

# The glyphs: the font converter is made for the build machine and run there.
include(ExternalProject)
set(FONTCONV ${CMAKE_BINARY_DIR}/fontconv/fontconv)
set(FONTCONV_TARGET fontconv_build)
ExternalProject_Add(fontconv_build
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/tools/fontconv
  BINARY_DIR ${CMAKE_BINARY_DIR}/fontconv
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${FONTCONV})

# CLI11 and nlohmann's JSON are headers alone: the build machine's serve, seen through a
# folder of their own so that nothing else of its headers is in the way, under the names
# their packages give them on Linux.
set(BORROWED_HEADERS ${CMAKE_BINARY_DIR}/borrowed-headers)
file(MAKE_DIRECTORY ${BORROWED_HEADERS})
foreach(folder CLI nlohmann)
  file(CREATE_LINK /usr/include/${folder} ${BORROWED_HEADERS}/${folder} SYMBOLIC)
endforeach()
foreach(library CLI11::CLI11 nlohmann_json::nlohmann_json)
  add_library(${library} INTERFACE IMPORTED)
  target_include_directories(${library} SYSTEM INTERFACE ${BORROWED_HEADERS})
endforeach()
