// SPDX-License-Identifier: GPL-2.0-or-later
// The installed backend, and the machine's calls into it.
#include "backend.h"

#include <cstdio>
#include <cstdlib>

namespace backend {

namespace {

// A call with no backend installed: a tool of the shelf file that reached the screen,
// the clock or the keyboard, which it has none of.
[[noreturn]] void Missing(const char* call) {
  std::fprintf(stderr, "TomeRack: %s called with no backend installed\n", call);
  std::abort();
}

const Backend kNone{
    .now = []() -> int64_t { Missing("Now"); },
    .wallClock = []() -> int64_t { Missing("WallClock"); },
    .present = [] { Missing("Present"); },
    .waitForInput = [](int64_t) { Missing("WaitForInput"); },
    .wake = [] { Missing("Wake"); },
    .beep = [] { Missing("Beep"); },
    .giveFrontToConsole = [](bool) { Missing("GiveFrontToConsole"); },
    .report = [](std::string_view) { Missing("Report"); },
    .offerSelection = [](std::string_view, bool) { Missing("OfferSelection"); },
    .setTitle = [](std::string_view) { Missing("SetTitle"); },
};

const Backend* installed = &kNone;

}  // namespace

void Install(const Backend& backend) {
  installed = &backend;
}

int64_t Now() {
  return installed->now();
}
int64_t WallClock() {
  return installed->wallClock();
}
void Present() {
  installed->present();
}
void WaitForInput(int64_t deadline) {
  installed->waitForInput(deadline);
}
void Wake() {
  installed->wake();
}
void Beep() {
  installed->beep();
}
void GiveFrontToConsole(bool given) {
  installed->giveFrontToConsole(given);
}
void Report(std::string_view line) {
  installed->report(line);
}
void OfferSelection(std::string_view utf8, bool toClipboard) {
  installed->offerSelection(utf8, toClipboard);
}
void SetTitle(std::string_view utf8) {
  installed->setTitle(utf8);
}
void CommandRuns(bool runs) {
  if (installed->commandRuns != nullptr) installed->commandRuns(runs);
}

}  // namespace backend
