// SPDX-License-Identifier: GPL-2.0-or-later
#include "console.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>

namespace {

// The terminal's settings while the echo is off, for a signal that ends the tool.
termios echoing;

void RestoreEchoAndDie(int signal) {
  ::tcsetattr(STDIN_FILENO, TCSANOW, &echoing);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGQUIT, SIGHUP};

}  // namespace

const char kUserShelfHelp[] = "the menu's shelf, in $XDG_CONFIG_HOME/tomerack (~/.config/tomerack)";
const char kUserShelfUnknown[] = "HOME is not set";
const char kManualHint[] = "See quirdex(1).";

bool InputIsTerminal() {
  return ::isatty(STDIN_FILENO) != 0;
}

EchoOff::EchoOff() {
  ::tcgetattr(STDIN_FILENO, &echoing);
  for (const int signal : kEndingSignals) std::signal(signal, RestoreEchoAndDie);
  termios quiet = echoing;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
}

EchoOff::~EchoOff() {
  ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &echoing);
  for (const int signal : kEndingSignals) std::signal(signal, SIG_DFL);
}

// The arguments and the terminal are UTF-8 already.
void PrepareProcess(int&, char**&) {
  std::signal(SIGXFSZ, SIG_IGN);
}
