// code: the access code in record 3. The tool never shows it: the new code is read
// from the terminal with the echo off.
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

#include "quirdex.h"
#include "shelffile/accesscode.h"
#include "shelffile/shelffile.h"

namespace {

// The terminal's settings while the echo is off, for a signal that ends the tool.
termios echoing;

void RestoreEchoAndDie(int signal) {
  ::tcsetattr(STDIN_FILENO, TCSANOW, &echoing);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGQUIT, SIGHUP};

// The terminal's echo is off while this lives, also when the tool is interrupted.
class EchoOff {
 public:
  EchoOff() {
    ::tcgetattr(STDIN_FILENO, &echoing);
    for (const int signal : kEndingSignals) std::signal(signal, RestoreEchoAndDie);
    termios quiet = echoing;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }
  ~EchoOff() {
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &echoing);
    for (const int signal : kEndingSignals) std::signal(signal, SIG_DFL);
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;
};

// One line from standard input: typed without echo at a terminal, else as a script
// hands it over.
std::string ReadCode() {
  std::string code;
  if (!::isatty(STDIN_FILENO)) {
    std::getline(std::cin, code);
    return code;
  }
  {
    EchoOff quiet;
    std::fputs("New access code (one key, Enter for none): ", stderr);
    std::getline(std::cin, code);
  }
  std::fputs("\n", stderr);
  return code;
}

void StoreCode(const std::string& code) {
  ShelfFile shelf(platform::FileAccess::Write, shelfName);
  shelf.WriteRecord(kAccessCodeRecord, code);
  shelf.Close();
}

}  // namespace

void ClearCode() {
  StoreCode("");
}

void SetCode() {
  const std::string code = ReadCode();
  if (!OpensTheGate(code)) throw UsageError{"One key only: the access code is one character"};
  StoreCode(code);
}
