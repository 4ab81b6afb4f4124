// SPDX-License-Identifier: GPL-2.0-or-later
#include "win32/interrupt.h"

#include <atomic>

namespace host::win32 {

namespace {

// Set while a command runs; read by the handler, which Windows calls on a thread of its
// own and which is handed no context of the caller's.
std::atomic<bool> commandRuns{false};

BOOL WINAPI Interrupted(DWORD event) {
  return OwnerOf(event, commandRuns) == EventOwner::Windows ? FALSE : TRUE;
}

}  // namespace

EventOwner OwnerOf(DWORD event, bool runs) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return EventOwner::Windows;
  return runs ? EventOwner::Command : EventOwner::Nobody;
}

void TakeInterrupts() {
  SetConsoleCtrlHandler(nullptr, FALSE);
  SetConsoleCtrlHandler(Interrupted, TRUE);
}

CommandInterrupts::CommandInterrupts() {
  commandRuns = true;
}

CommandInterrupts::~CommandInterrupts() {
  commandRuns = false;
}

}  // namespace host::win32
