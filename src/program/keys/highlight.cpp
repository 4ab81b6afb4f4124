// SPDX-License-Identifier: GPL-2.0-or-later
#include "keys/highlight.h"

#include <vector>

#include "video/screen.h"

namespace {

// The attribute of the "HELP" and "CFG" labels.
constexpr int kHighlight = 14;
constexpr int kFrameWidth = 2;

struct Covered {
  int16_t x, y;
  uint8_t attribute;
};
// The pixels under the frame as they were before it was drawn; empty when it is off.
std::vector<Covered> covered;

bool OnTheFrame(const Rect& area, int x, int y) {
  return x < area.x1 + kFrameWidth || x > area.x2 - kFrameWidth || y < area.y1 + kFrameWidth ||
         y > area.y2 - kFrameWidth;
}

}  // namespace

void FrameOn(const Rect& area) {
  FrameOff();
  for (int y = area.y1; y <= area.y2; ++y) {
    for (int x = area.x1; x <= area.x2; ++x) {
      if (!OnTheFrame(area, x, y)) continue;
      covered.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y),
                         static_cast<uint8_t>(machine::Point(x, y))});
      machine::PSet(x, y, kHighlight);
    }
  }
}

void FrameOff() {
  for (const Covered& pixel : covered) {
    if (machine::Point(pixel.x, pixel.y) == kHighlight) {
      machine::PSet(pixel.x, pixel.y, pixel.attribute);
    }
  }
  covered.clear();
}
