# SPDX-License-Identifier: GPL-2.0-or-later
# What makes the Windows build a Windows program and not a port: included by windows.cmake
# once its targets stand.

if(TOMERACK_TESTS)
  target_sources(tomerack_tests PRIVATE tests/windows/interrupt_test.cpp)
endif()

if(TOMERACK_TESTS)
  add_test(NAME wine.arguments
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/arguments_test.sh
      $<TARGET_FILE:tomerack> $<TARGET_FILE:quirdex>)
endif()
if(TOMERACK_TESTS)
  add_test(NAME wine.check
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/windows/check_test.sh $<TARGET_FILE:quirdex>)
endif()
