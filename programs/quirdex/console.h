// SPDX-License-Identifier: GPL-2.0-or-later
// The console the tool talks to, which differs between hosts: its echo, and the
// crossing of the command line and the output to UTF-8.
#pragma once

bool InputIsTerminal();

// The host's words in the help: where --user's shelf lies and why it may be unknown,
// and where the manual is.
extern const char kUserShelfHelp[];
extern const char kUserShelfUnknown[];
extern const char kManualHint[];

// The terminal's echo is off while this lives, also when the tool is interrupted.
class EchoOff {
 public:
  EchoOff();
  ~EchoOff();
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;
};

// Before anything is read or written: the arguments as UTF-8, the terminal set to show
// UTF-8, and a file-size limit made to fail a write with "Disk full", not to kill the tool.
void PrepareProcess(int& argc, char**& argv);
