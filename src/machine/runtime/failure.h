// SPDX-License-Identifier: GPL-2.0-or-later
// The program's untrapped errors and its notes: what the shelf file and DOS's files may
// say without anything of the run loop (program.h catches the errors).
#pragma once

#include <string>

namespace machine {

// An untrapped error: the run ends with the message, printed on standard error and
// shown on the screen until a key is pressed. The cause, when there is one, names the
// file or directory and the system's reason; it goes to standard error only, so that
// the screen says what DOS would have said.
[[noreturn]] void Fail(const std::string& message, const std::string& cause = {});

// A note on standard error that does not end the run. Each note is said once a session:
// what every run finds again, at each return from a book or a page, is not repeated.
void Warn(const std::string& message);
// A new session says its notes again.
void ForgetWarnings();

// The thrown form of Fail; only RunProgram catches it.
struct ProgramError {
  std::string message;
  std::string cause;
};

}  // namespace machine
