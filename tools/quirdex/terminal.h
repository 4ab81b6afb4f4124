// The terminal the tool talks to, which differs between hosts: its echo, and the
// crossing of the command line and the output to UTF-8.
#pragma once

bool InputIsTerminal();

// The terminal's echo is off while this lives, also when the tool is interrupted.
class EchoOff {
 public:
  EchoOff();
  ~EchoOff();
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;
};

// The arguments as UTF-8, and the terminal set to show UTF-8, before anything is read
// or written.
void PrepareTerminal(int argc, char**& argv);
