// SPDX-License-Identifier: GPL-2.0-or-later
// What a console of a POSIX host holds: its terminal, what the keyboard is for and the
// running command. The console's own files (console.cpp, mouse.cpp) read it.
#pragma once

#include "console/console.h"
#include "console/terminal.h"

namespace machine::console {

class HostProcess;

struct Console::State {
  enum class Mode { Idle, Running, Held };

  Terminal terminal;
  // The command, the held failure, or (idle) the keyboard buffer.
  Mode mode = Mode::Idle;
  // The command whose terminal takes the keys, while it runs.
  HostProcess* running = nullptr;
  // The command named the window's title (OSC 0 or 2): its own is given back at the end.
  bool titled = false;
};

}  // namespace machine::console
