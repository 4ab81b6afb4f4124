// SPDX-License-Identifier: GPL-2.0-or-later
#include "time/timer.h"

#include "time/clock.h"

namespace machine {

namespace {

// The 8254's input clock and the divisor of the system clock tick.
constexpr int64_t kPitHz = 1193182;
constexpr int64_t kTickDivisor = 65536;
constexpr int64_t kMicrosPerSecond = 1'000'000;

enum class TimerState { Off, On, Held };

struct Timer {
  TimerState state = TimerState::Off;
  bool armed = false;
  int64_t armedAt = 0;      // monotonic microseconds
  int64_t period = 1;       // ticks
  int64_t periodsSeen = 0;  // period ends already delivered or remembered
  bool pending = false;     // a period end while held, for the next enable
  TimerHandler handler = nullptr;
};

// The one event timer.
Timer timer;

constexpr int64_t kMicrosPerCycle = kTickDivisor * kMicrosPerSecond;  // kPitHz ticks

// Split at whole cycles of kPitHz ticks so that days of running cannot overflow.
int64_t TicksIn(int64_t micros) {
  return micros / kMicrosPerCycle * kPitHz + micros % kMicrosPerCycle * kPitHz / kMicrosPerCycle;
}

// The first microsecond by which that many ticks have been counted.
int64_t MicrosOf(int64_t ticks) {
  return ticks / kPitHz * kMicrosPerCycle +
         (ticks % kPitHz * kMicrosPerCycle + kPitHz - 1) / kPitHz;
}

int64_t TicksSinceArming() {
  return TicksIn(Now() - timer.armedAt);
}

// True when a period has ended since the last look.
bool PeriodEnded() {
  if (!timer.armed) return false;
  const int64_t ended = TicksSinceArming() / timer.period;
  if (ended <= timer.periodsSeen) return false;
  timer.periodsSeen = ended;
  return true;
}

[[noreturn]] void Deliver() {
  timer.state = TimerState::Held;
  timer.pending = false;
  throw TimerEvent{};
}

}  // namespace

void TimerEnable() {
  if (PeriodEnded()) timer.pending = true;
  timer.state = TimerState::On;
  if (timer.pending) Deliver();
}

void TimerArm(int32_t seconds, TimerHandler handler) {
  timer.armed = true;
  timer.armedAt = Now();
  timer.period = TicksOfSeconds(seconds);
  timer.periodsSeen = 0;
  timer.handler = handler;
}

void ResetTimer() {
  timer = {};
}

void CheckPoint() {
  if (timer.state == TimerState::Off || !PeriodEnded()) return;
  if (timer.state == TimerState::Held) {
    timer.pending = true;
    return;
  }
  Deliver();
}

int64_t TimerDue() {
  if (timer.state != TimerState::On || !timer.armed) return -1;
  return timer.armedAt + MicrosOf((timer.periodsSeen + 1) * timer.period);
}

TimerHandler TakeTimerEvent() {
  return timer.handler;
}

}  // namespace machine
