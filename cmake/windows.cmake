# SPDX-License-Identifier: GPL-2.0-or-later
# The Windows build: tomerack.exe and quirdex.exe, statically linked, with the tests that
# need no window, all run under Wine. Included by the top-level CMakeLists.txt.

# What is handed out carries no symbols.
string(APPEND CMAKE_EXE_LINKER_FLAGS_RELEASE " -s")

# The glyphs: the font converter is made for the build machine and run there.
include(ExternalProject)
set(CONSOLE_FONTS /usr/share/consolefonts CACHE PATH "Where console-data keeps its fonts")
set(FONTCONV ${CMAKE_BINARY_DIR}/fontconv/fontconv)
ExternalProject_Add(fontconv_build
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/tools/fontconv
  BINARY_DIR ${CMAKE_BINARY_DIR}/fontconv
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${FONTCONV})
set(GLYPHS_CPP ${CMAKE_BINARY_DIR}/generated/glyphs.cpp)
add_custom_command(
  OUTPUT ${GLYPHS_CPP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND ${FONTCONV} ${CONSOLE_FONTS} ${GLYPHS_CPP}
  DEPENDS fontconv_build
  COMMENT "Converting the console fonts to code page 437 glyphs")

# The host's side is Win32's, a command's console is Windows's own (no terminal emulator),
# and the PNG writer is left out.
file(GLOB CORE_SOURCES CONFIGURE_DEPENDS
  src/control/*.cpp src/shelffile/*.cpp src/config/*.cpp src/picture/*.cpp
  src/panels/*.cpp src/platform/*.cpp src/platform/command/*.cpp
  src/platform/console/win32/*.cpp src/platform/host/win32/*.cpp)
list(REMOVE_ITEM CORE_SOURCES ${CMAKE_SOURCE_DIR}/src/platform/png.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/png_unavailable.cpp)
add_library(tomerack_core STATIC ${CORE_SOURCES} ${GLYPHS_CPP})
target_include_directories(tomerack_core PUBLIC src)
target_compile_definitions(tomerack_core PUBLIC TOMERACK_VERSION="${PROJECT_VERSION}"
  UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)

file(GLOB SIM_SOURCES CONFIGURE_DEPENDS src/platform/sim/*.cpp)
add_library(tomerack_sim OBJECT ${SIM_SOURCES} src/platform/png_unavailable.cpp)
target_link_libraries(tomerack_sim PUBLIC tomerack_core)

file(GLOB WIN32_SOURCES CONFIGURE_DEPENDS src/platform/win32/*.cpp)
add_library(tomerack_win32 OBJECT ${WIN32_SOURCES})
target_link_libraries(tomerack_win32 PUBLIC tomerack_core gdi32 winmm)

add_executable(tomerack-sim tools/tomerack-sim/main.cpp)
target_link_libraries(tomerack-sim PRIVATE tomerack_sim)

# CLI11 and nlohmann's JSON are headers alone: the build machine's serve, seen through a
# folder of their own so that nothing else of its headers is in the way.
set(BORROWED_HEADERS ${CMAKE_BINARY_DIR}/borrowed-headers)
file(MAKE_DIRECTORY ${BORROWED_HEADERS})
foreach(folder CLI nlohmann)
  file(CREATE_LINK /usr/include/${folder} ${BORROWED_HEADERS}/${folder} SYMBOLIC)
endforeach()
add_library(header_libraries INTERFACE)
target_include_directories(header_libraries SYSTEM INTERFACE ${BORROWED_HEADERS})

add_executable(tomerack tools/tomerack/main.cpp tools/tomerack/windows.cpp)
target_link_libraries(tomerack PRIVATE tomerack_win32 header_libraries)

file(GLOB QUIRDEX_SOURCES CONFIGURE_DEPENDS tools/quirdex/*.cpp)
list(REMOVE_ITEM QUIRDEX_SOURCES ${CMAKE_SOURCE_DIR}/tools/quirdex/console.cpp)
add_executable(quirdex ${QUIRDEX_SOURCES} tools/quirdex/win32/console.cpp)
target_include_directories(quirdex PRIVATE tools/quirdex)
target_link_libraries(quirdex PRIVATE tomerack_sim header_libraries)

install(TARGETS tomerack quirdex RUNTIME DESTINATION .)
set(CPACK_PACKAGE_NAME TomeRack)
set(CPACK_PACKAGE_FILE_NAME TomeRack-${PROJECT_VERSION}-windows-x64)
set(CPACK_GENERATOR ZIP)
include(CPack)

if(TOMERACK_TESTS)
  enable_testing()
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # The tests of the program's own logic and of the host's Windows side; those that
  # start POSIX processes or take pictures stay with the Linux build.
  set(WINDOWS_TESTS calendar codepage draw glyphs hitmap keyboard lcp lcpi p12vga pointer
    render screen showtime spinetable timer)
  set(WINDOWS_TEST_SOURCES tests/host_test.cpp tests/drives_test.cpp)
  foreach(name ${WINDOWS_TESTS})
    list(APPEND WINDOWS_TEST_SOURCES tests/${name}_test.cpp)
  endforeach()
  add_executable(tomerack_tests ${WINDOWS_TEST_SOURCES})
  target_link_libraries(tomerack_tests PRIVATE tomerack_sim gtest gtest_main)
  target_compile_definitions(tomerack_tests PRIVATE TOMERACK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  include(GoogleTest)
  # Listed when the tests run, so that the build itself needs no Wine.
  gtest_discover_tests(tomerack_tests DISCOVERY_TIMEOUT 120 DISCOVERY_MODE PRE_TEST)
  # The window under Wine and Xvfb, against the pictures of the build machine's runner.
  set(TOMERACK_HOST_SIM "" CACHE FILEPATH "The build machine's tomerack-sim, for the window test")
  if(TOMERACK_HOST_SIM)
    add_test(NAME wine.window
      COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/window_test.sh
        $<TARGET_FILE:tomerack> $<TARGET_FILE:quirdex> ${TOMERACK_HOST_SIM})
    set_tests_properties(wine.window PROPERTIES TIMEOUT 300)
  endif()
endif()
include(cmake/windows-program.cmake)
