// SPDX-License-Identifier: GPL-2.0-or-later
// A host command on a pseudo-terminal of its own: /bin/sh -m -c LINE as the leader of a new
// session whose controlling terminal is the pseudo-terminal, its output read and parsed by
// a thread (so that the backends can wait for it beside their own input, and the parsing
// runs beside the drawing), its end awaited by another. The
// host's calls for processes, terminals and signals are all in process.cpp.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "console/parser/parser.h"
#include "console/parser/recorded.h"

namespace machine::console {

class HostProcess {
 public:
  HostProcess(const std::string& line, int rows, int columns);
  // A command still running is hung up, as when a terminal closes, and waited for.
  ~HostProcess();
  HostProcess(const HostProcess&) = delete;
  HostProcess& operator=(const HostProcess&) = delete;

  // Empty when the command started; otherwise why it did not.
  const std::string& Failure() const { return failure_; }

  // What the command wrote since the last call, parsed as it came.
  parser::RecordedTokens TakeOutput();
  // The shell has ended and everything it wrote is taken.
  bool Ended();
  // How the shell ended: its exit status, or the signal that ended it (0 when none did).
  int ExitStatus() const { return exitStatus_; }
  int Signal() const { return signal_; }

  // Bytes for the command's terminal, as typed; dropped when its input is full.
  void Write(std::string_view bytes);
  // Blocks until the command writes or ends, or the deadline passes; false once it has ended.
  bool Await(std::chrono::steady_clock::time_point deadline);

 private:
  void Start(const std::string& line, int rows, int columns);
  void Read();
  void Watch();
  void Drain();
  void Append(const char* bytes, size_t length);
  void HangUp();

  std::string failure_;
  pid_t pid_ = -1;
  int terminal_ = -1;    // the pseudo-terminal's master side
  int shellEnded_ = -1;  // an event, readable once the shell has ended
  int exitStatus_ = 0;
  int signal_ = 0;

  std::mutex mutex_;
  std::condition_variable changed_;  // output came, or the reader is done
  std::condition_variable taken_;    // the console took the output, or hangs up
  parser::Parser parser_;            // the reader's alone
  parser::RecordedTokens output_;    // written by the reader, taken by the console
  bool shellGone_ = false;           // the shell has ended: it may no longer be signalled
  bool over_ = false;                // the reader is done: the shell ended and its output is read
  bool hangingUp_ = false;           // the command is hung up: its output goes nowhere
  std::thread reader_;
  std::thread watcher_;
};

// While a command runs the program leaves the keys that signal a terminal's processes
// (Ctrl+C, Ctrl+\, Ctrl+Z) to it: they reach the command through its own terminal.
class SignalsToCommand {
 public:
  SignalsToCommand();
  ~SignalsToCommand();
  SignalsToCommand(const SignalsToCommand&) = delete;
  SignalsToCommand& operator=(const SignalsToCommand&) = delete;

  // Interrupt, quit and stop.
  static constexpr size_t kSignals = 3;

 private:
  // The program's own handling of them, put back when the command has ended.
  std::array<struct sigaction, kSignals> programHandling_{};
};

}  // namespace machine::console
