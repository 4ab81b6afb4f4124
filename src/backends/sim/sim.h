// SPDX-License-Identifier: GPL-2.0-or-later
// The headless backend: a virtual clock and a script of input, one command a line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "backend.h"
#include "runtime/program.h"

namespace sim {

// The runner as the machine's backend: its clock is the virtual one, its input the
// script's. Tests and benchmarks that call the program's routines directly install it.
extern const backend::Backend kBackend;

// tomerack-sim [--dir DIR] [--keys] [--speak] SCRIPT
int Main(int argc, char** argv, machine::ProgramEntry program);

// Runs a session from power-on in the current directory, driven by the script's text;
// returns the exit status (the session's, or 2 for a script error). Reports go to standard output.
int RunScript(const std::string& script, machine::ProgramEntry program);

// The virtual clock, for tests that call the program's routines directly: the local
// date and time it shows now, and time passing.
void SetClock(int month, int day, int year, int hour, int minute, int second);
void Advance(double seconds);

// How often the bell has sounded so far; tests compare it before and after.
int Beeps();

// What the console offered the desktop in the latest run: its latest primary selection
// and clipboard text, and each title it gave the window in turn (empty: the window's own).
struct Desktop {
  std::string primary;
  std::string clipboard;
  std::vector<std::string> titles;
};
const Desktop& Offered();
// Each run starts with nothing offered.
void ForgetOffered();

// Thrown out of the program when it waits and the script has nothing more to give.
struct ScriptOver {};

}  // namespace sim
