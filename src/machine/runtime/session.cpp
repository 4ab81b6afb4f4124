// SPDX-License-Identifier: GPL-2.0-or-later
// The session: DOS's command interpreter around the program. The first run is as if
// TOMERACK had been typed at the prompt; after each run the keyboard buffer may hold the
// next command line, which is how the launch hands QUIRDEX.BAT over.
#include "runtime/session.h"

#include "backend.h"
#include "command/command.h"
#include "dos/dos.h"
#include "runtime/access.h"
#include "runtime/program.h"

namespace machine {

namespace {

// A second copy in the directory would share its QUIRDEX.BAT and its shelf: it says so,
// as an error is said, and ends before it touches either.
void AlreadyRunning() {
  Fail("Another TomeRack is running in this directory");
}

// The exit status of a session refused its directory, or whose last run an error ended.
constexpr int kFailed = 1;

int EndStatus() {
  return RunFailed() ? kFailed : 0;
}

}  // namespace

Session::Session() : before_(backend::Serve(this)) {
  PowerOn();
}

Session::~Session() {
  backend::Serve(before_);
}

int Session::Run(ProgramEntry program) {
  ForgetWarnings();
  KeepPlace(0);
  const DirectoryHold hold;
  if (!hold.Held()) {
    command::RunTomeRack(AlreadyRunning);
    return kFailed;
  }
  const command::Hooks hooks{program, command::RunHostCommand};
  if (!command::RunTomeRack(program)) return EndStatus();
  for (std::string line; command::TakeCommandLine(line);) {
    if (!command::Interpret(line, hooks, console_)) break;
  }
  return EndStatus();
}

}  // namespace machine
