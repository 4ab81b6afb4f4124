// SPDX-License-Identifier: GPL-2.0-or-later
// The console's frames: a command writing without pause would otherwise have every
// chunk of its output rendered and sent to the X server, which takes longer than taking
// the output in. The screen memory takes all of it; the window shows it 60 times a second.
#include "backend.h"
#include "sdl/window.h"

namespace sdl {

namespace {

constexpr int64_t kFrameMicros = 1'000'000 / 60;
// When the window last showed the console's text mode, and whether a frame waits.
int64_t shownAt = -kFrameMicros;
bool waiting = false;

}  // namespace

bool HoldsFrame(bool commandRuns) {
  if (!commandRuns) {
    waiting = false;
    return false;
  }
  const int64_t now = backend::Now();
  waiting = now - shownAt < kFrameMicros;
  if (!waiting) shownAt = now;
  return waiting;
}

int64_t FrameDue() {
  return waiting ? shownAt + kFrameMicros : -1;
}

}  // namespace sdl
