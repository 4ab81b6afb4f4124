// The clocks on a POSIX host.
#include <chrono>
#include <ctime>

#include "platform/host/host.h"

namespace host {

namespace {
constexpr int64_t kMicrosPerSecond = 1'000'000;
}  // namespace

int64_t Now() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::microseconds>(since).count();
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
