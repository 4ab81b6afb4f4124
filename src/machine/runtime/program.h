// SPDX-License-Identifier: GPL-2.0-or-later
// A run of the program: its end, its restart, its untrapped errors, and its waiting.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

using ProgramEntry = void (*)();

// Ends the run and returns to the command interpreter (DOS's END).
[[noreturn]] void End();
// Ends the run and starts the program anew from the current directory.
[[noreturn]] void Restart();
// An untrapped error: the run ends with the message, printed on standard error and
// shown on the screen until a key is pressed. The cause, when there is one, names the
// file or directory and the system's reason; it goes to standard error only, so that
// the screen says what DOS would have said.
[[noreturn]] void Fail(const std::string& message, const std::string& cause = {});
// Whether the latest run ended with an untrapped error.
bool RunFailed();

// A note on standard error that does not end the run. Each note is said once a session:
// what every run finds again, at each return from a book or a page, is not repeated.
void Warn(const std::string& message);
// A new session says its notes again.
void ForgetWarnings();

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
// timer reset. The session starts from it.
void PowerOn();

// The thrown forms of End, Restart and Fail; only RunProgram catches them.
struct ProgramEnd {};
struct ProgramRestart {};
struct ProgramError {
  std::string message;
  std::string cause;
};

}  // namespace platform
