// SPDX-License-Identifier: GPL-2.0-or-later
// The gate start's screen build: clear, mode, calendar, scene, 91 titles, prompt; and the
// copy of a whole screen, the yardstick the build is measured against.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "bench_fixture.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "panels/calendar.h"
#include "picture/p12vga.h"
#include "picture/shelf.h"
#include "video/screen.h"

namespace {

// The drawing steps of GATESTART, in its order, without the timer, the code's record
// and the gate loop.
void BuildScreen() {
  machine::ClearScreen();
  machine::SetMode(machine::ScreenMode::A);
  machine::SetPalette(6, 17, 10, 7);
  machine::SetPalette(13, 0, 0, 21);
  CALENDAR(StartYear, StartMonth);
  DRAWSHELF();
  BOOKTITLES();
  P12VGA(" Enter Access", 269, 242, 0, kLeftToRight);
  P12VGA("     Code    ", 269, 273, 0, kLeftToRight);
  P12VGA("    Please   ", 269, 304, 0, kLeftToRight);
  CORNERFIX();
}

// One memcpy of the 640 x 480 screen's memory.
void BM_ScreenCopy(benchmark::State& state) {
  static decltype(machine::screen.pixels) copy;
  for (auto _ : state) {
    benchmark::DoNotOptimize(machine::screen.pixels.data());
    std::memcpy(copy.data(), machine::screen.pixels.data(), copy.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ScreenCopy)->Unit(benchmark::kMicrosecond);

// Arg: the length of every title, eight letters or the record's 126.
std::string Titles(const benchmark::State& state) {
  return std::string(static_cast<size_t>(state.range(0)), 'W');
}

// From the text mode, as at every start of the program.
void BM_ScreenBuild(benchmark::State& state) {
  BenchShelf shelf(Titles(state));
  const StartOfRun run;
  for (auto _ : state) {
    state.PauseTiming();
    machine::ResetScreen();
    state.ResumeTiming();
    BuildScreen();
  }
}
BENCHMARK(BM_ScreenBuild)->Arg(8)->Arg(126)->Unit(benchmark::kMicrosecond);

// Runs the routine up to the gate's first wait.
void UpToTheGate(void (*routine)()) {
  try {
    routine();
  } catch (const sim::ScriptOver&) {
    // The headless runner has no input for the gate: the build is done.
  }
}

// The routine itself from the text mode, as at a start: the steps above, the timer, the
// code's record and one pass of the gate with SHOWTIME.
void BM_GateStart(benchmark::State& state) {
  BenchShelf shelf;
  shelf.SetAccessCode("A");
  const StartOfRun run;
  for (auto _ : state) {
    state.PauseTiming();
    machine::ResetScreen();
    state.ResumeTiming();
    UpToTheGate(GATESTART);
  }
}
BENCHMARK(BM_GateStart)->Unit(benchmark::kMicrosecond);

// A relock at the shelf as RELOCK takes it once the key at the blank screen has come: the
// pointer hidden, the screen blanked, the keys typed ahead dropped, the gate start. Arg:
// the length of every title.
void RelockWithTheKey() {
  machine::MouseHide();
  machine::ClearScreen();
  machine::DropKeys();
  GATESTART();
}

void BM_Relock(benchmark::State& state) {
  BenchShelf shelf(Titles(state));
  shelf.SetAccessCode("A");
  const StartOfRun run;
  UpToTheGate(GATESTART);
  for (auto _ : state) UpToTheGate(RelockWithTheKey);
}
BENCHMARK(BM_Relock)->Arg(8)->Arg(126)->Unit(benchmark::kMicrosecond);

}  // namespace
