// What a command line can start: a fresh run of the program, or a command of the host.
//
// A launch on Windows is run as on Linux: the built-in interpreter reads QUIRDEX.BAT,
// changes the real drive and directory itself and hands cmd.exe only the book's command
// line; "TOMERACK.EXE" starts the next run in this process and the same window. Were
// cmd.exe to run the batch file, every field of the book would reach it, each launch
// would start a new process with a new window, and keys typed meanwhile would go to it.
#include "platform/backend.h"
#include "platform/command/command.h"
#include "platform/host/host.h"

namespace platform::command {

bool RunTomeRack(ProgramEntry program) {
  backend::ShowWindow(true);
  try {
    RunProgram(program);
  } catch (const ProgramEnd&) {
    // Quit outside the run's own flow, as while an error message waits for its key.
  }
  return !QuitRequested();
}

int RunHostCommand(const std::string& line) {
  return host::RunCommandLine(line);
}

}  // namespace platform::command
