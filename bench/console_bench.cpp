// SPDX-License-Identifier: GPL-2.0-or-later
// A book's command on the console's pseudo-terminal: the time from the start (the click's
// last step) to the command's first instruction, seen as its first byte of output, and to
// its end as the console sees it, after which the next run builds the shelf.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "console/process.h"
#include "console/terminal.h"
#include "video/screen.h"

namespace {

using machine::console::HostProcess;

constexpr auto kPatience = std::chrono::seconds(10);

void BM_CommandFirstInstruction(benchmark::State& state) {
  for (auto _ : state) {
    auto command = std::make_unique<HostProcess>("printf x; exec sleep 10", machine::kTextModeRows,
                                                 machine::kTextColumns);
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (command->TakeOutput().Empty() && command->Await(deadline)) {
    }
    // The hang-up of the waiting command is not the start's.
    state.PauseTiming();
    command.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CommandFirstInstruction)->Unit(benchmark::kMicrosecond);

void BM_CommandStartToEnd(benchmark::State& state) {
  for (auto _ : state) {
    HostProcess command("true", machine::kTextModeRows, machine::kTextColumns);
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!command.Ended()) {
      command.TakeOutput();
      command.Await(deadline);
    }
  }
}
BENCHMARK(BM_CommandStartToEnd)->Unit(benchmark::kMicrosecond);

// Output drawn into the text mode: a megabyte of 79-character lines, scrolling all the way.
void BM_TerminalDrawsAMegabyte(benchmark::State& state) {
  std::string lines;
  while (lines.size() < (1 << 20)) lines.append(79, 'x').append("\r\n");
  machine::console::Terminal terminal;
  for (auto _ : state) terminal.Feed(lines);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * lines.size()));
}
BENCHMARK(BM_TerminalDrawsAMegabyte)->Unit(benchmark::kMillisecond);

// A megabyte of `yes` as the pseudo-terminal passes it on, in reads of 4 KiB: the flood of
// line feeds that scrolls most.
void BM_TerminalDrawsAMegabyteOfYes(benchmark::State& state) {
  constexpr size_t kRead = 4096;
  std::string lines;
  while (lines.size() < (1 << 20)) lines.append("y\r\n");
  machine::console::Terminal terminal;
  for (auto _ : state) {
    for (size_t at = 0; at < lines.size(); at += kRead) {
      terminal.Feed(std::string_view(lines).substr(at, kRead));
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * lines.size()));
}
BENCHMARK(BM_TerminalDrawsAMegabyteOfYes)->Unit(benchmark::kMillisecond);

// A megabyte of random bytes in reads of 4 KiB: lines that wrap, character sets, sequences
// of every kind, none of it a run of short lines.
void BM_TerminalDrawsAMegabyteOfRandom(benchmark::State& state) {
  constexpr size_t kRead = 4096;
  std::mt19937 random(21);
  std::string bytes(1 << 20, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  machine::console::Terminal terminal;
  for (auto _ : state) {
    for (size_t at = 0; at < bytes.size(); at += kRead) {
      terminal.Feed(std::string_view(bytes).substr(at, kRead));
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_TerminalDrawsAMegabyteOfRandom)->Unit(benchmark::kMillisecond);

}  // namespace
