// SPDX-License-Identifier: GPL-2.0-or-later
// A run of the program: its end, its restart, whether an error ended it, and its waiting.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/failure.h"

namespace machine {

using ProgramEntry = void (*)();

// Ends the run and returns to the command interpreter (DOS's END).
[[noreturn]] void End();
// Ends the run and starts the program anew from the current directory.
[[noreturn]] void Restart();
// Whether the latest run ended with an untrapped error.
bool RunFailed();

// The window was closed: the run ends as the stars of the flag end it, and the session
// ends with it, whatever the keyboard buffer holds.
[[noreturn]] void Quit();
bool QuitRequested();

// A pass of a waiting loop found nothing to do: sleep until the next input, the next
// second of the clock, the timer's next period end or the given deadline (monotonic
// microseconds, -1 for none), whichever comes first.
void Idle(int64_t deadline = -1);

// One run of the program and the restarts it asks for. Everything of a run but the
// files, the screen and the keyboard buffer starts anew each time.
void RunProgram(ProgramEntry entry);

// The machine as at power-on: text mode, an empty keyboard buffer, the mouse and the
// timer reset. A session's making does it (session.h), and the session starts from it.
void PowerOn();

// The thrown forms of End and Restart (and Fail's, failure.h); only RunProgram catches them.
struct ProgramEnd {};
struct ProgramRestart {};

}  // namespace machine
