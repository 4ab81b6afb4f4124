// SPDX-License-Identifier: GPL-2.0-or-later
// The session: the program's first run, and after each run the command interpreter
// that plays DOS's part, taking a command line from the keyboard buffer.
#pragma once

#include "runtime/program.h"

namespace machine {

// Runs the program, then every command line left in the keyboard buffer, until a run
// ends with no command line waiting. Returns the process's exit status: 1 when another
// TomeRack holds the current directory, which is then said and nothing else is done.
int Session(ProgramEntry program);

}  // namespace machine
