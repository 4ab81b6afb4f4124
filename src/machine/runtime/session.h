// SPDX-License-Identifier: GPL-2.0-or-later
// The session: the machine from its power-on, the program's first run, and after each run
// the command interpreter that plays DOS's part, taking a command line from the keyboard
// buffer.
#pragma once

#include "console/console.h"
#include "input/router.h"
#include "runtime/program.h"

namespace machine {

// A session owns what a power-on makes anew: the console, and the router that gives the
// host's keys to it or to the keyboard buffer. Its making powers the machine on (PowerOn)
// and has the installed backend serve it: the backend's input goes to this session's
// router and console (backend.h) until it ends, when the session made before it, if any,
// is served again.
class Session {
 public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Runs the program, then every command line left in the keyboard buffer, until a run
  // ends with no command line waiting. Returns the process's exit status: 1 when another
  // TomeRack holds the current directory, which is then said and nothing else is done.
  int Run(ProgramEntry program);

  // Where the backend hands what it reads (backend.h), and where a test drives the
  // session's console and keys itself.
  console::Console& TheConsole() { return console_; }
  Router& TheRouter() { return router_; }

 private:
  console::Console console_;
  Router router_{console_};
  // The session the backend served before this one.
  Session* before_;
};

}  // namespace machine
