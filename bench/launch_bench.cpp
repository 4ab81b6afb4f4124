// SPDX-License-Identifier: GPL-2.0-or-later
// The round trip of a launch through the headless runner: the click on the first book,
// QUIRDEX.BAT written, `true` started by /bin/sh, the next run's picture complete. The
// first run alone is measured beside it; the round trip is the difference.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_fixture.h"
#include "control/tomerack.h"

namespace {

void Session(benchmark::State& state, const std::string& script) {
  BenchShelf shelf;
  QuietStdout quiet;
  for (auto _ : state) sim::RunScript(script, TOMERACK);
}

// Start to the shelf waiting: program start, gate start, the gate open, the loop entered.
void BM_FirstRun(benchmark::State& state) {
  Session(state, "");
}
BENCHMARK(BM_FirstRun)->Unit(benchmark::kMicrosecond);

void BM_FirstRunAndLaunch(benchmark::State& state) {
  Session(state, "click " + std::to_string(kFirstBookX) + " " + std::to_string(kFirstBookY));
}
BENCHMARK(BM_FirstRunAndLaunch)->Unit(benchmark::kMicrosecond);

}  // namespace
