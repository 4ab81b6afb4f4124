// SPDX-License-Identifier: GPL-2.0-or-later
// What a window shows of the screen, whatever draws it: the frame that a present would
// show, when the blinking next changes it, and where the 640 x 480 area lies in a window.
#pragma once

#include <cstdint>

#include "video/screen.h"

namespace machine {

// Every mode fills the 4:3 area of the 640 x 480 mode, as on a VGA monitor.
inline constexpr int kAreaHeight = kMaxScreenHeight;

// What a presented frame shows; a present with the same content can be skipped.
struct Frame {
  uint64_t changes = 0;
  bool pointer = false;
  int x = 0;
  int y = 0;
  bool typing = false;
  bool blinkOn = true;
  bool operator==(const Frame&) const = default;
};

// The frame of the screen and the mouse now.
Frame CurrentFrame();
// When the blinking on the screen next changes phase (monotonic microseconds); -1 when
// nothing blinks.
int64_t NextBlinkChange();

// The largest whole factor of the area that fits a window, and the top left corner
// that centres it.
struct Placement {
  int scale;
  int x;
  int y;
};
Placement PlacementIn(int width, int height);

// The screen pixel under a point of a window of that placement: modes B and C are
// stretched over the whole area, as a monitor shows them.
void ScreenPointAt(const Placement& at, int x, int y, int& screenX, int& screenY);

}  // namespace machine
