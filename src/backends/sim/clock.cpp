// SPDX-License-Identifier: GPL-2.0-or-later
#include "sim/clock.h"

#include <chrono>

#include "sim/sim.h"

namespace sim {

VirtualClock virtualClock;

namespace {
constexpr int64_t kMicrosPerSecond = 1'000'000;
}  // namespace

void SetClock(int month, int day, int year, int hour, int minute, int second) {
  using namespace std::chrono;
  const sys_days date{std::chrono::year{year} / month / day};
  const int64_t seconds =
      date.time_since_epoch().count() * 86'400LL + hour * 3600 + minute * 60 + second;
  virtualClock.wallAtZero = seconds * kMicrosPerSecond - virtualClock.now;
}

void Advance(double seconds) {
  virtualClock.now += static_cast<int64_t>(seconds * kMicrosPerSecond);
}

void ResetClock() {
  virtualClock = {};
  virtualClock.now = kMicrosPerSecond;
  SetClock(7, 4, 1996, 9, 0, 0);
}

}  // namespace sim
