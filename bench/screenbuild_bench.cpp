// The gate start's screen build: clear, mode, calendar, scene, 91 titles, prompt.
#include <benchmark/benchmark.h>

#include "bench_fixture.h"
#include "panels/calendar.h"
#include "picture/p12vga.h"
#include "picture/shelf.h"
#include "platform/screen.h"

namespace {

// The drawing steps of GATESTART, in its order, without the timer, the code's record
// and the gate loop.
void BuildScreen() {
  platform::ClearScreen();
  platform::SetMode(platform::ScreenMode::A);
  platform::SetPalette(6, 17, 10, 7);
  platform::SetPalette(13, 0, 0, 21);
  CALENDAR(StartYear, StartMonth);
  DRAWSHELF();
  BOOKTITLES();
  P12VGA(" Enter Access", 269, 242, 0, kLeftToRight);
  P12VGA("     Code    ", 269, 273, 0, kLeftToRight);
  P12VGA("    Please   ", 269, 304, 0, kLeftToRight);
  CORNERFIX();
}

// From the text mode, as at every start of the program.
void BM_ScreenBuild(benchmark::State& state) {
  BenchShelf shelf;
  StartOfRun();
  for (auto _ : state) {
    state.PauseTiming();
    platform::ResetScreen();
    state.ResumeTiming();
    BuildScreen();
  }
}
BENCHMARK(BM_ScreenBuild)->Unit(benchmark::kMicrosecond);

// The routine itself, up to the gate's first wait: the steps above, the timer, the code's
// record and one pass of the gate with SHOWTIME.
void BM_GateStart(benchmark::State& state) {
  BenchShelf shelf;
  shelf.SetAccessCode("A");
  StartOfRun();
  for (auto _ : state) {
    state.PauseTiming();
    platform::ResetScreen();
    state.ResumeTiming();
    try {
      GATESTART();
    } catch (const sim::ScriptOver&) {
      // The headless runner has no input for the gate: the build is done.
    }
  }
}
BENCHMARK(BM_GateStart)->Unit(benchmark::kMicrosecond);

}  // namespace
