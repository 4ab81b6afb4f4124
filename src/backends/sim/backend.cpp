// SPDX-License-Identifier: GPL-2.0-or-later
// The backend of the headless runner: virtual time, the script as the only input, the
// reports on standard output.
#include "backend.h"

#include <cstdio>

#include "sim/clock.h"
#include "sim/script.h"
#include "sim/sim.h"

namespace sim {

namespace {

// The bells rung so far.
int beeps = 0;
Desktop desktop;

int64_t Now() {
  return virtualClock.now;
}
int64_t WallClock() {
  return virtualClock.wallAtZero + virtualClock.now;
}

void Present(machine::Session&) {}

void WaitForInput(int64_t deadline, machine::Session& session) {
  StepScript(deadline, session);
}

void Beep() {
  ++beeps;
}

// The runner waits for a command itself (Console::AwaitCommand).
void Wake() {}

void GiveFrontToConsole(bool) {}

void Report(std::string_view line) {
  std::printf("%.*s\n", static_cast<int>(line.size()), line.data());
  std::fflush(stdout);
}

void OfferSelection(std::string_view utf8, bool toClipboard) {
  (toClipboard ? desktop.clipboard : desktop.primary) = utf8;
}

void SetTitle(std::string_view utf8) {
  desktop.titles.emplace_back(utf8);
}

}  // namespace

int Beeps() {
  return beeps;
}

const Desktop& Offered() {
  return desktop;
}

void ForgetOffered() {
  desktop = {};
}

const backend::Backend kBackend{
    .now = Now,
    .wallClock = WallClock,
    .present = Present,
    .waitForInput = WaitForInput,
    .wake = Wake,
    .beep = Beep,
    .giveFrontToConsole = GiveFrontToConsole,
    .report = Report,
    .offerSelection = OfferSelection,
    .setTitle = SetTitle,
};

}  // namespace sim
