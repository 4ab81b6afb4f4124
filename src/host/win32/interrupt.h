// SPDX-License-Identifier: GPL-2.0-or-later
// Ctrl+C and Ctrl+Break in the console while a command runs there are the command's, as
// SIGINT from the terminal goes to the command alone on a POSIX host: Windows sends them
// to every process of the console, and its default handler would end TomeRack with it.
#pragma once

#include <windows.h>

namespace host::win32 {

// Whether TomeRack's console control handler takes the event, so that only the command
// ends: Ctrl+C and Ctrl+Break while a command runs. Any other event, or one while no
// command runs, goes on to Windows's default handler, which ends the process.
bool LeavesToCommand(DWORD event, bool commandRuns);

// While one lives, a command runs in the console and its interrupts leave TomeRack be.
// The first one clears the flag that ignores Ctrl+C, which a parent may have passed
// down, so that the command inherits the default handling and Ctrl+C reaches it.
class CommandInterrupts {
 public:
  CommandInterrupts();
  ~CommandInterrupts();
  CommandInterrupts(const CommandInterrupts&) = delete;
  CommandInterrupts& operator=(const CommandInterrupts&) = delete;
};

}  // namespace host::win32
