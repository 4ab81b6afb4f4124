// SPDX-License-Identifier: GPL-2.0-or-later
// The backend of the headless runner: virtual time, the script as the only input, the
// reports on standard output.
#include "backend.h"

#include <cstdio>

#include "sim/clock.h"
#include "sim/script.h"
#include "sim/sim.h"

namespace sim {
// The bells rung so far.
int beeps = 0;
int Beeps() {
  return beeps;
}
}  // namespace sim

namespace backend {

int64_t Now() {
  return sim::virtualClock.now;
}
int64_t WallClock() {
  return sim::virtualClock.wallAtZero + sim::virtualClock.now;
}

void Present() {}

void WaitForInput(int64_t deadline) {
  sim::StepScript(deadline);
}

void Beep() {
  ++sim::beeps;
}

// The runner waits for a command itself (console::AwaitCommand).
void Wake() {}

void GiveFrontToConsole(bool) {}

void Report(std::string_view line) {
  std::printf("%.*s\n", static_cast<int>(line.size()), line.data());
  std::fflush(stdout);
}

}  // namespace backend
