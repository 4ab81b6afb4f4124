// SPDX-License-Identifier: GPL-2.0-or-later
// One character of the pixel font, and the wall's flood fill.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>

#include "bench_fixture.h"
#include "panels/calendar.h"
#include "picture/attributes.h"
#include "picture/p12vga.h"
#include "picture/shelf.h"
#include "video/screen.h"

namespace {

void DrawRoom() {
  machine::SetMode(machine::ScreenMode::A);
  CALENDAR(StartYear, StartMonth);
  DRAWSHELF();
}

// Arg: the layout, sideways on a spine or left to right in the monitor.
void BM_P12VGACharacter(benchmark::State& state) {
  const StartOfRun run;
  DrawRoom();
  const std::string letter = "W";
  const int16_t mode = static_cast<int16_t>(state.range(0));
  const int16_t x = mode == kUpwards ? 12 : 269;
  const int16_t y = mode == kUpwards ? 60 : 273;
  for (auto _ : state) P12VGA(letter, x, y, 0, mode);
}
BENCHMARK(BM_P12VGACharacter)->Arg(kUpwards)->Arg(kLeftToRight);

// The wall's seed and its border, the woodwork.
constexpr int kWallX = 635;
constexpr int kWallY = 100;

// The wall as the scene fills it: the finished room with the wall's region painted
// black again, which is the black screen the fill meets, less what is drawn after it.
void BM_WallFill(benchmark::State& state) {
  const StartOfRun run;
  DrawRoom();
  machine::Paint(kWallX, kWallY, 0, kWood);
  const auto unfilled = machine::screen.pixels;
  for (auto _ : state) {
    state.PauseTiming();
    machine::screen.pixels = unfilled;
    state.ResumeTiming();
    machine::Paint(kWallX, kWallY, kWall, kWood);
  }
}
BENCHMARK(BM_WallFill)->Unit(benchmark::kMicrosecond);

}  // namespace
