// SPDX-License-Identifier: GPL-2.0-or-later
// The runner's script: one command a line, carried out whenever the program waits.
//
//   clock MM-DD-YYYY HH:MM:SS   set the virtual date and time; it runs on from there
//   wait S                      S seconds (decimals allowed) pass while the program runs
//   key K                       one key: a character, a name (Enter, F5, Ctrl+Left, Ctrl+C...),
//   Alt+N type TEXT                   the characters of the rest of the line as keys move X Y /
//   click X Y / rclick X Y shot FILE                   PNG of the screen as shown (FILE from the
//   start directory) dump FILE                   the screen memory
//
// While a book's command runs, key and type go to its terminal and wait S is S seconds of
// real time, or less when the command ends first. A line's '#' starts a comment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace machine {
class Session;
}

namespace sim {

struct Command {
  int line;
  std::string verb;
  std::vector<std::string> words;  // the rest of the line split at blanks
  std::string rest;                // the rest of the line as it stands, for type
};

struct ScriptError {
  int line;
  std::string message;
};

// Parses the whole script first, so that a mistake stops it before the program starts.
std::vector<Command> ParseScript(const std::string& text);

// Loads the script and carries out the clock commands at its head, so that the first
// run of the program starts on the date they set.
void LoadScript(std::vector<Command> commands);
// The line of the first command not yet carried out, or 0 when the script is done.
int PendingLine();

// The program waits: carries out commands until the program has something to do
// (input to the session, or time passed up to the deadline). Throws ScriptOver at the end.
void StepScript(int64_t deadline, machine::Session& session);

}  // namespace sim
