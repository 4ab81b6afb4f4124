# SPDX-License-Identifier: GPL-2.0-or-later
# What makes the Windows build a Windows program and not a port: the icon, the version
# and the manifest in both programs, tomerack.exe a program of the Windows subsystem,
# its installer, and the tests of it all under Wine. Included by the top-level CMakeLists.txt once the
# targets stand.

# The icon is the Linux build's, drawn by its spineicon on the build machine: a native
# build of this source of its own, made for that tool alone.
set(NATIVE_TOOLS ${CMAKE_BINARY_DIR}/native)
set(SPINEICON ${NATIVE_TOOLS}/spineicon)
ExternalProject_Add(spineicon_build
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${NATIVE_TOOLS}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DTOMERACK_TESTS=OFF
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target spineicon -j4
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${SPINEICON})
set(ICOPACK ${CMAKE_BINARY_DIR}/icopack/icopack)
ExternalProject_Add(icopack_build
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/tools/icopack
  BINARY_DIR ${CMAKE_BINARY_DIR}/icopack
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${ICOPACK})

set(RESOURCES ${CMAKE_BINARY_DIR}/generated/resources)
set(RESOURCE_ICON ${RESOURCES}/tomerack.ico)
set(ICON_PICTURES)
set(DRAW_PICTURES)
foreach(side 16 24 32 48 64 128 256)
  set(picture ${RESOURCES}/spine-${side}.png)
  list(APPEND ICON_PICTURES ${picture})
  list(APPEND DRAW_PICTURES COMMAND ${SPINEICON} ${picture} ${side})
endforeach()
add_custom_command(
  OUTPUT ${RESOURCE_ICON}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${RESOURCES}
  ${DRAW_PICTURES}
  COMMAND ${ICOPACK} ${RESOURCE_ICON} ${ICON_PICTURES}
  DEPENDS spineicon_build icopack_build ${SPINEICON} ${ICOPACK}
  COMMENT "Drawing the spine icon for Windows")
add_custom_target(windows_icon DEPENDS ${RESOURCE_ICON})

# Each program's resource script and manifest, from one pattern.
enable_language(RC)
function(add_program_resources target description)
  set(PROGRAM ${target})
  set(DESCRIPTION ${description})
  set(RESOURCE_MANIFEST ${RESOURCES}/${target}.manifest)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/program.manifest.in ${RESOURCE_MANIFEST}
    @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/program.rc.in ${RESOURCES}/${target}.rc
    @ONLY)
  # In the target's own folder, where its sources' properties are read.
  set_source_files_properties(${RESOURCES}/${target}.rc TARGET_DIRECTORY ${target} PROPERTIES
    OBJECT_DEPENDS "${RESOURCE_ICON};${RESOURCE_MANIFEST}")
  target_sources(${target} PRIVATE ${RESOURCES}/${target}.rc)
  add_dependencies(${target} windows_icon)
endfunction()
add_program_resources(tomerack "TomeRack, a bookshelf of programs started with the mouse")
add_program_resources(quirdex "quirdex, TomeRack's shelf file from the command line")

# tomerack.exe is a window: started from Explorer it gets no console, and it makes one
# when a book's command needs it.
set_target_properties(tomerack PROPERTIES WIN32_EXECUTABLE ON)

# The zip's README and licence as Windows's editors take them: .txt, lines ended by CR LF.
set(PACKED_TEXTS ${CMAKE_BINARY_DIR}/generated/packed)
configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/README.txt ${PACKED_TEXTS}/README.txt
  @ONLY NEWLINE_STYLE CRLF)
configure_file(${CMAKE_SOURCE_DIR}/LICENSE ${PACKED_TEXTS}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${PACKED_TEXTS}/README.txt ${PACKED_TEXTS}/LICENSE.txt DESTINATION .)

# The installer: an MSI, built by msitools' wixl from the programs and the texts as the
# zip holds them, staged in a folder of their own, whose names the .wxs gives as they are.
find_program(WIXL wixl REQUIRED)
set(MSI_STAGE ${CMAKE_BINARY_DIR}/msi)
file(MAKE_DIRECTORY ${MSI_STAGE})
set(MSI_FILE ${CMAKE_BINARY_DIR}/TomeRack-${PROJECT_VERSION}-windows-x64.msi)
set(MSI_SOURCE ${CMAKE_SOURCE_DIR}/packaging/windows/tomerack.wxs)
add_custom_command(
  OUTPUT ${MSI_FILE}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:tomerack> $<TARGET_FILE:quirdex>
    ${PACKED_TEXTS}/README.txt ${PACKED_TEXTS}/LICENSE.txt ${MSI_STAGE}
  COMMAND ${WIXL} --arch x64 --define Version=${PROJECT_VERSION} --output ${MSI_FILE} ${MSI_SOURCE}
  WORKING_DIRECTORY ${MSI_STAGE}
  DEPENDS tomerack quirdex ${MSI_SOURCE} ${PACKED_TEXTS}/README.txt ${PACKED_TEXTS}/LICENSE.txt
  COMMENT "Building the installer TomeRack-${PROJECT_VERSION}-windows-x64.msi"
  VERBATIM)
add_custom_target(installer ALL DEPENDS ${MSI_FILE})

if(TOMERACK_TESTS)
  target_sources(tomerack_tests PRIVATE tests/windows/interrupt_test.cpp)
  add_test(NAME wine.arguments
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/arguments_test.sh
      $<TARGET_FILE:tomerack> $<TARGET_FILE:quirdex>)
  add_test(NAME wine.check
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/check_test.sh $<TARGET_FILE:quirdex>)
  add_test(NAME windows.resources
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/resources_test.sh
      $<TARGET_FILE:tomerack> $<TARGET_FILE:quirdex> ${PROJECT_VERSION})
  add_test(NAME windows.package
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/package_test.sh ${CMAKE_BINARY_DIR})
  add_test(NAME wine.startfolder
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/startfolder_test.sh $<TARGET_FILE:tomerack>)
  set_tests_properties(wine.startfolder PROPERTIES TIMEOUT 300)
  add_test(NAME wine.installer
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/installer_test.sh ${CMAKE_BINARY_DIR}
      ${PROJECT_VERSION})
  set_tests_properties(wine.installer PROPERTIES TIMEOUT 300)
endif()
