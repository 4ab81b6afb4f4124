// SPDX-License-Identifier: GPL-2.0-or-later
#include "present/frame.h"

#include <algorithm>

#include "backend.h"
#include "input/mouse.h"

namespace machine {

namespace {

// The VGA blinks off its 70 Hz vertical retrace: blinking characters change phase every
// 32 frames, the cursor every 16.
constexpr int64_t kFramesPerSecond = 70;
constexpr int64_t kCharacterBlinkFrames = 32;
constexpr int64_t kCursorBlinkFrames = 16;
constexpr int64_t kMicrosPerSecond = 1'000'000;
constexpr uint8_t kBlinkBit = 0x80;

bool CharactersBlink() {
  static uint64_t scanned = ~uint64_t{0};
  static bool blinking = false;
  if (scanned != screen.changes) {
    scanned = screen.changes;
    blinking = screen.mode == ScreenMode::C && !screen.brightBackgrounds &&
               std::ranges::any_of(screen.cells, [](const TextCell& cell) {
                 return (cell.attribute & kBlinkBit) != 0;
               });
  }
  return blinking;
}

int64_t RetraceFrame() {
  return backend::Now() * kFramesPerSecond / kMicrosPerSecond;
}

// The renderer shows blinking cells and the typing cursor in one phase: the cursor's
// while the line editor waits, otherwise the characters'. Only the text mode with a
// blinking cell and the editor at once would need both.
int64_t BlinkFrames() {
  if (screen.typingCursor) return kCursorBlinkFrames;
  return CharactersBlink() ? kCharacterBlinkFrames : 0;
}

}  // namespace

Frame CurrentFrame() {
  Frame now{.changes = screen.changes, .typing = screen.typingCursor};
  if (mouse.visible) {
    now.pointer = true;
    now.x = mouse.x;
    now.y = mouse.y;
  }
  if (const int64_t period = BlinkFrames(); period > 0) {
    now.blinkOn = RetraceFrame() / period % 2 == 0;
  }
  return now;
}

int64_t NextBlinkChange() {
  const int64_t period = BlinkFrames();
  if (period == 0) return -1;
  const int64_t frame = (RetraceFrame() / period + 1) * period;
  return (frame * kMicrosPerSecond + kFramesPerSecond - 1) / kFramesPerSecond;
}

Placement PlacementIn(int width, int height) {
  const int scale = std::max(1, std::min(width / kScreenWidth, height / kAreaHeight));
  return {scale, (width - kScreenWidth * scale) / 2, (height - kAreaHeight * scale) / 2};
}

void ScreenPointAt(const Placement& at, int x, int y, int& screenX, int& screenY) {
  screenX = std::clamp((x - at.x) / at.scale, 0, kScreenWidth - 1);
  const int areaY = std::clamp((y - at.y) / at.scale, 0, kAreaHeight - 1);
  screenY = areaY * ScreenHeight() / kAreaHeight;
}

}  // namespace machine
