// SPDX-License-Identifier: GPL-2.0-or-later
// The event timer: periods counted in system clock ticks, taken only at check points.
#pragma once

#include <cstdint>

namespace machine {

// The PC's system clock: the 8254 at 1193182 Hz divided by 65536.
inline constexpr double kTicksPerSecond = 1193182.0 / 65536.0;

// Ticks of a period of whole seconds, as the BASIC runtime counts them.
constexpr int32_t TicksOfSeconds(int32_t seconds) { return 18 * seconds + seconds / 5; }

using TimerHandler = void (*)();

// Off until armed and enabled. Enabling delivers a period end that was remembered
// while the timer was held.
void TimerEnable();
void TimerArm(int32_t seconds, TimerHandler handler);
void ResetTimer();

// A check point of the main flow: when a period has ended and the timer is on, the
// timer is held and the interrupted work is abandoned for its handler.
void CheckPoint();

// When the timer's next period ends (monotonic microseconds), or -1 when it is off.
int64_t TimerDue();

// Thrown by a check point; the run catches it and calls the handler.
struct TimerEvent {};

// Called by the run when it takes a TimerEvent: the handler to run, with the timer held.
TimerHandler TakeTimerEvent();

}  // namespace machine
