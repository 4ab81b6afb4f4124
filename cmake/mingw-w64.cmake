# SPDX-License-Identifier: GPL-2.0-or-later
# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64). The
# POSIX thread model gives the standard library its threads and mutexes; everything is
# linked statically, so the programs need no DLL beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TOMERACK_MINGW x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${TOMERACK_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOMERACK_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TOMERACK_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TOMERACK_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# The tests run the programs under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
