// code: the access code in record 3. The tool never shows it: the new code is read
// from the terminal with the echo off.
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "platform/program.h"
#include "quirdex.h"
#include "shelffile/accesscode.h"
#include "shelffile/shelffile.h"
#include "terminal.h"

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

// One line from standard input, ended by Enter: typed without echo at a terminal, else as
// a script hands it over. Nothing when the input ends first, as at Ctrl+D.
std::optional<std::string> ReadLine() {
  std::string line;
  if (!::isatty(STDIN_FILENO)) {
    std::getline(std::cin, line);
  } else {
    EchoOff quiet;
    std::fputs("New access code (one key, Enter for none): ", stderr);
    std::getline(std::cin, line);
    std::fputs("\n", stderr);
  }
  if (std::cin.eof() || std::cin.fail()) return std::nullopt;
  return line;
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
  const std::optional<std::string> line = ReadLine();
  if (!line) platform::Fail("the input ended before Enter: the access code is left as it was");
  const std::string code = TextOfTyped(*line, "the access code");
  if (!OpensTheGate(code)) {
    throw UsageError{"One key only: the access code is one character, or a key such as F1"};
  }
  StoreCode(code);
}
