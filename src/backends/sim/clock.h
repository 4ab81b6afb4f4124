// SPDX-License-Identifier: GPL-2.0-or-later
// The runner's virtual clock: time passes only when the script says so.
#pragma once

#include <cstdint>

namespace sim {

struct VirtualClock {
  int64_t now = 0;         // monotonic microseconds
  int64_t wallAtZero = 0;  // the local wall clock, in microseconds, when now was 0
};

extern VirtualClock virtualClock;

// Back to the clock a run of the runner starts with: 07-04-1996 09:00:00.
void ResetClock();

}  // namespace sim
