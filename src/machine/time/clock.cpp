// SPDX-License-Identifier: GPL-2.0-or-later
#include "time/clock.h"

#include <chrono>
#include <cstdio>

#include "backend.h"

namespace machine {

namespace {

constexpr int64_t kMicrosPerSecond = 1'000'000;
constexpr int64_t kSecondsPerDay = 86'400;

int64_t WallSeconds() {
  const int64_t wall = backend::WallClock();
  return wall >= 0 ? wall / kMicrosPerSecond : (wall - kMicrosPerSecond + 1) / kMicrosPerSecond;
}

}  // namespace

std::string DateText() {
  const int64_t seconds = WallSeconds();
  const int64_t days = seconds / kSecondsPerDay - (seconds % kSecondsPerDay < 0 ? 1 : 0);
  const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{days}}};
  char text[16];
  std::snprintf(text, sizeof text, "%02u-%02u-%04d", static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(date.year()));
  return text;
}

std::string TimeText() {
  int64_t second = WallSeconds() % kSecondsPerDay;
  if (second < 0) second += kSecondsPerDay;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(second / 3600),
                static_cast<int>(second / 60 % 60), static_cast<int>(second % 60));
  return text;
}

int64_t Now() {
  return backend::Now();
}

int64_t NextSecond() {
  int64_t into = backend::WallClock() % kMicrosPerSecond;
  if (into < 0) into += kMicrosPerSecond;
  return Now() + (kMicrosPerSecond - into);
}

}  // namespace machine
