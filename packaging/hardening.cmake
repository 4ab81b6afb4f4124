# SPDX-License-Identifier: GPL-2.0-or-later
# Debian's hardening, as dpkg-buildflags gives it to a package's build: fortified
# functions, the stack protector, format checks, and symbols bound at load time with the
# relocations read-only after (bindnow, relro). The build type keeps its own optimisation
# and debug information. Not for Debug builds, where fortified functions need the
# optimisation they lack, nor for the sanitizers' builds, which check more than they do.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
option(TOMERACK_HARDENING "Build with Debian's hardening flags (dpkg-buildflags)" ON)

function(debian_flags kind out)
  execute_process(
    COMMAND env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${DPKG_BUILDFLAGS} --get ${kind}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(g|O.*|ffile-prefix-map=.*)$")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

if(TOMERACK_HARDENING AND DPKG_BUILDFLAGS AND NOT CMAKE_BUILD_TYPE STREQUAL Debug
   AND NOT TOMERACK_SANITIZE AND NOT TOMERACK_FUZZ)
  debian_flags(CPPFLAGS preprocessor)
  debian_flags(CXXFLAGS compiler)
  debian_flags(LDFLAGS linker)
  add_compile_options(${preprocessor} ${compiler})
  add_link_options(${linker})
endif()
