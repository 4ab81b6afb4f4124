// SPDX-License-Identifier: GPL-2.0-or-later
#include "win32/interrupt.h"

#include <atomic>

namespace host::win32 {

namespace {

// Set while a command runs; read by the handler, which Windows calls on a thread of its own.
std::atomic<bool> commandRuns{false};

BOOL WINAPI Interrupted(DWORD event) {
  return LeavesToCommand(event, commandRuns) ? TRUE : FALSE;
}

}  // namespace

bool LeavesToCommand(DWORD event, bool runs) {
  return runs && (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT);
}

CommandInterrupts::CommandInterrupts() {
  static const bool installed = [] {
    SetConsoleCtrlHandler(nullptr, FALSE);
    return SetConsoleCtrlHandler(Interrupted, TRUE) != 0;
  }();
  (void)installed;
  commandRuns = true;
}

CommandInterrupts::~CommandInterrupts() {
  commandRuns = false;
}

}  // namespace host::win32
