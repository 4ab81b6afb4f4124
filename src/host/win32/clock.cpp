// SPDX-License-Identifier: GPL-2.0-or-later
// The clocks on Windows: the performance counter, and the system time in the local zone.
#include <windows.h>

#include "host.h"

namespace host {

namespace {

constexpr int64_t kMicrosPerSecond = 1'000'000;
// FILETIME counts 100 ns from 1601-01-01; 11644473600 seconds lie before 1970.
constexpr int64_t kTicksPerMicro = 10;
constexpr int64_t kTicksBefore1970 = 11'644'473'600LL * kMicrosPerSecond * kTicksPerMicro;

int64_t Ticks(const FILETIME& time) {
  return static_cast<int64_t>(uint64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime);
}

}  // namespace

int64_t Now() {
  static const int64_t frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f.QuadPart;
  }();
  LARGE_INTEGER count;
  QueryPerformanceCounter(&count);
  // Whole seconds and the rest apart, so that the product does not overflow.
  const int64_t seconds = count.QuadPart / frequency;
  const int64_t rest = count.QuadPart % frequency;
  return seconds * kMicrosPerSecond + rest * kMicrosPerSecond / frequency;
}

int64_t WallClock() {
  FILETIME utc;
  GetSystemTimePreciseAsFileTime(&utc);
  FILETIME local;
  if (!FileTimeToLocalFileTime(&utc, &local)) local = utc;
  return (Ticks(local) - kTicksBefore1970) / kTicksPerMicro;
}

}  // namespace host
