// SPDX-License-Identifier: GPL-2.0-or-later
// The clocks on a POSIX host.
#include <time.h>

#include <chrono>
#include <ctime>

#include "host.h"

namespace host {

namespace {
constexpr int64_t kMicrosPerSecond = 1'000'000;
constexpr int64_t kNanosPerMicro = 1'000;
}  // namespace

// The clock that goes on while the machine is suspended: the relock falls due 180
// seconds after the gate start, asleep or awake, and a resumed machine shows the blank
// screen when they have passed.
int64_t Now() {
  struct timespec now {};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return int64_t{now.tv_sec} * kMicrosPerSecond + now.tv_nsec / kNanosPerMicro;
}

int64_t WallClock() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto utc = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch());
  return utc.count() + int64_t{local.tm_gmtoff} * kMicrosPerSecond;
}

}  // namespace host
