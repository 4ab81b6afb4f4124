// SPDX-License-Identifier: GPL-2.0-or-later
// Ctrl+C and Ctrl+Break never end TomeRack: Windows sends them to every process of the
// console, whether a book's command runs there or TomeRack waits at its console's
// prompt, and its default handler would end TomeRack. While a command runs they are the
// command's, as SIGINT from the terminal goes to the command alone on a POSIX host.
#pragma once

#include <windows.h>

namespace host::win32 {

// Whose a console event is.
enum class EventOwner {
  Command,  // Ctrl+C or Ctrl+Break while a command runs: the command ends, TomeRack stays
  Nobody,   // Ctrl+C or Ctrl+Break with no command running: nothing ends
  Windows,  // the console closed, the user logged off, the system shut down
};
EventOwner OwnerOf(DWORD event, bool commandRuns);

// Installs TomeRack's console control handler, at start: before a console is made or
// attached, so that no interrupt finds the default handler alone. It also clears the
// flag that ignores Ctrl+C, which a parent may have passed down, so that a command
// inherits the default handling and Ctrl+C reaches it.
void TakeInterrupts();

// While one lives, a command runs in the console and its interrupts are its own.
class CommandInterrupts {
 public:
  CommandInterrupts();
  ~CommandInterrupts();
  CommandInterrupts(const CommandInterrupts&) = delete;
  CommandInterrupts& operator=(const CommandInterrupts&) = delete;
};

}  // namespace host::win32
