// SPDX-License-Identifier: GPL-2.0-or-later
// One pass of the selection loop with SHOWTIME, when nothing was pressed.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench_fixture.h"
#include "input/mouse.h"
#include "panels/calendar.h"
#include "panels/showtime.h"
#include "picture/shelf.h"
#include "time/timer.h"
#include "video/screen.h"

namespace {

constexpr int32_t kRelockSeconds = 180;

// The pass of SELECTIONLOOP as it runs while the shelf waits, before it sleeps.
void Pass() {
  machine::CheckPoint();
  int16_t x, y;
  machine::MousePosition(x, y);
  const int16_t left = machine::MousePresses(machine::Button::Left);
  machine::MousePresses(machine::Button::Right);
  benchmark::DoNotOptimize(x + y + left);
  ShowRoomClock();
}

// Arg 0: the clock shows the same second as on the pass before; 1: the next second.
void BM_SelectionLoopPass(benchmark::State& state) {
  const StartOfRun run;
  machine::SetMode(machine::ScreenMode::A);
  CALENDAR(StartYear, StartMonth);
  DRAWSHELF();
  machine::TimerEnable();
  machine::TimerArm(kRelockSeconds, RELOCK);
  machine::MouseShow();
  const bool ticking = state.range(0) != 0;
  int second = 0;
  for (auto _ : state) {
    // The wall clock alone moves, so the relock never falls due.
    if (ticking) {
      ++second;
      sim::SetClock(7, 4, 1996, 9, second / 60 % 60, second % 60);
    }
    Pass();
  }
}
BENCHMARK(BM_SelectionLoopPass)->Arg(0)->Arg(1);

}  // namespace
