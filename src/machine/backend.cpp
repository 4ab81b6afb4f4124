// SPDX-License-Identifier: GPL-2.0-or-later
// The installed backend, and the machine's calls into it.
#include "backend.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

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
    .present = [](machine::Session&) { Missing("Present"); },
    .waitForInput = [](int64_t, machine::Session&) { Missing("WaitForInput"); },
    .wake = [] { Missing("Wake"); },
    .beep = [] { Missing("Beep"); },
    .giveFrontToConsole = [](bool) { Missing("GiveFrontToConsole"); },
    .report = [](std::string_view) { Missing("Report"); },
    .offerSelection = [](std::string_view, bool) { Missing("OfferSelection"); },
    .setTitle = [](std::string_view) { Missing("SetTitle"); },
};

const Backend* installed = &kNone;
// The session the backend serves: the one of the latest power-on, while it lasts.
machine::Session* served = nullptr;

machine::Session& Served(const char* call) {
  if (served == nullptr) {
    std::fprintf(stderr, "TomeRack: %s called with no session powered on\n", call);
    std::abort();
  }
  return *served;
}

}  // namespace

void Install(const Backend& backend) {
  installed = &backend;
}

machine::Session* Serve(machine::Session* session) {
  return std::exchange(served, session);
}

int64_t Now() {
  return installed->now();
}
int64_t WallClock() {
  return installed->wallClock();
}
void Present() {
  installed->present(Served("Present"));
}
void WaitForInput(int64_t deadline) {
  installed->waitForInput(deadline, Served("WaitForInput"));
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
