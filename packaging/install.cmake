# SPDX-License-Identifier: GPL-2.0-or-later
# What `cmake --install` puts where, and the package cpack builds of it: on Windows a
# zip of the two programs, on Linux a Debian package.
if(WIN32)
  install(TARGETS tomerack quirdex RUNTIME DESTINATION .)
  set(CPACK_PACKAGE_NAME TomeRack)
  set(CPACK_PACKAGE_FILE_NAME TomeRack-${PROJECT_VERSION}-windows-x64)
  set(CPACK_GENERATOR ZIP)
  include(CPack)
  return()
endif()

include(GNUInstallDirs)
set(GENERATED ${CMAKE_BINARY_DIR}/generated)
set(TOMERACK_MAINTAINER "TomeRack developers <tomerack@tomerack.org>"
  CACHE STRING "The package's maintainer, as the Debian changelog and control file name it")
set(TOMERACK_HOMEPAGE "https://tomerack.org"
  CACHE STRING "Where the project is published; the metainfo's screenshots are its docs/")
set(TOMERACK_METAINFO_ID org.tomerack.TomeRack)

install(TARGETS tomerack quirdex RUNTIME)
install(FILES programs/tomerack/tomerack.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The kiosk session display managers offer: the shelf alone, under cage.
install(FILES programs/tomerack/tomerack-kiosk.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/wayland-sessions)
configure_file(programs/tomerack/tomerack.metainfo.xml.in
  ${GENERATED}/${TOMERACK_METAINFO_ID}.metainfo.xml @ONLY)
install(FILES ${GENERATED}/${TOMERACK_METAINFO_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${ICONS_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# The console's terminal type, compiled by ncurses' tic into a terminfo tree of the build's
# (TERMINFO_DIRS finds it there for the build's tests) that is installed as the system's.
find_program(TIC tic REQUIRED)
set(TERMINFO_DIR ${CMAKE_BINARY_DIR}/terminfo)
set(TERMINFO_SOURCE ${CMAKE_SOURCE_DIR}/packaging/tomerack.terminfo)
add_custom_command(
  OUTPUT ${TERMINFO_DIR}/t/tomerack
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TERMINFO_DIR}
  COMMAND ${TIC} -x -o ${TERMINFO_DIR} ${TERMINFO_SOURCE}
  DEPENDS ${TERMINFO_SOURCE}
  COMMENT "Compiling the console's terminfo entry")
add_custom_target(terminfo ALL DEPENDS ${TERMINFO_DIR}/t/tomerack)
install(DIRECTORY ${TERMINFO_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/terminfo)

# The Debian changelog: CHANGELOG.md's newest entry, its "- " items as "  * ".
include(packaging/rfc2822.cmake)
rfc2822_date(${TOMERACK_RELEASE_DATE} release_stamp)
string(REPLACE "\n" "\n  " items "  ${TOMERACK_RELEASE_NOTES}")
string(REGEX REPLACE "(^|\n)  - " "\\1  * " items "${items}")
# Written through a copy, so that an unchanged changelog is not compressed again.
file(WRITE ${GENERATED}/doc/changelog.new
  "tomerack (${PROJECT_VERSION}) unstable; urgency=medium\n\n${items}\n\n"
  " -- ${TOMERACK_MAINTAINER}  ${release_stamp}\n")
configure_file(${GENERATED}/doc/changelog.new ${GENERATED}/doc/changelog COPYONLY)

# Man pages and the changelog are installed compressed, as Debian keeps them. gzip -n
# leaves out the name and time, so that two builds give the same bytes.
function(install_compressed source destination)
  get_filename_component(name ${source} NAME)
  set(compressed ${source}.gz)
  add_custom_command(
    OUTPUT ${compressed}
    COMMAND sh -c "gzip -9n < \"$1\" > \"$2\"" gzip ${source} ${compressed}
    DEPENDS ${source}
    COMMENT "Compressing ${name}"
    VERBATIM)
  add_custom_target(compress_${name} ALL DEPENDS ${compressed})
  install(FILES ${compressed} DESTINATION ${destination})
endfunction()
foreach(page tomerack quirdex)
  configure_file(docs/man/${page}.1 ${GENERATED}/man/${page}.1 @ONLY)
  install_compressed(${GENERATED}/man/${page}.1 ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
configure_file(docs/man/QUIRDEX.ODF.5 ${GENERATED}/man/QUIRDEX.ODF.5 @ONLY)
install_compressed(${GENERATED}/man/QUIRDEX.ODF.5 ${CMAKE_INSTALL_MANDIR}/man5)
foreach(program tomerack quirdex)
  install(FILES programs/${program}/${program}.bash
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME ${program})
endforeach()
set(DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/tomerack)
install_compressed(${GENERATED}/doc/changelog ${DOC_DIR})
install(FILES packaging/copyright DESTINATION ${DOC_DIR})
# The help page's "helpfull" is the program's own text, kept as it stands.
install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  RENAME tomerack)

set(CPACK_PACKAGE_NAME tomerack)
set(CPACK_PACKAGE_VENDOR "TomeRack developers")
set(CPACK_PACKAGE_CONTACT "${TOMERACK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "bookshelf of programs, started with the mouse")
# cpack indents the lines and marks the empty one as Debian's control file wants.
set(CPACK_PACKAGE_DESCRIPTION
  "TomeRack is a full-screen, mouse-driven program launcher, first made for DOS
on a VGA screen. Its window shows a drawn room: a bookshelf of 91 programs
plus help and configuration, a computer whose monitor shows the messages, a
clock, a month calendar and a flag whose stars end it. A one-key access code
locks the shelf at every start and three minutes after it was drawn. With
--keys the shelf is worked with the keyboard as well, and --speak says its
texts aloud. A session for display managers runs the shelf alone under
cage, which needs xwayland.

quirdex lists, edits, backs up and checks the shelf file from the terminal.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TOMERACK_HOMEPAGE}")
# SDL makes every Wayland window with EGL, used or not: it is loaded and initialised.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl1, libegl-mesa0")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The kiosk session runs under cage, which ends at its start without Xwayland; tomerack
# --speak says its texts with spd-say.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cage, xwayland, speech-dispatcher")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
