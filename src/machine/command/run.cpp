// SPDX-License-Identifier: GPL-2.0-or-later
// What a command line can start: a fresh run of the program, or a command of the host.
#include "command/command.h"
#include "command/handover.h"
#include "console/console.h"
#include "video/codepage.h"

namespace machine::command {

namespace {
// The status of a command the window's close cut short.
constexpr int kCutShort = 128;
}  // namespace

bool RunTomeRack(ProgramEntry program) {
  // What an earlier run's launch handed over is not this run's.
  ForgetLaunchBatch();
  try {
    RunProgram(program);
  } catch (const ProgramEnd&) {
    // Quit outside the run's own flow, as while an error message waits for its key.
  }
  return !QuitRequested();
}

int RunHostCommand(console::Console& console, const std::string& line) {
  try {
    return console.Run(TextToUtf8(line));
  } catch (const ProgramEnd&) {
    // The window was closed: the command was hung up on the way out.
    return kCutShort;
  }
}

}  // namespace machine::command
