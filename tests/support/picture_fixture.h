// SPDX-License-Identifier: GPL-2.0-or-later
// Looking at the graphics screen from the tests of the picture: where an attribute lies,
// and whether a region holds one attribute throughout.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <ostream>

#include "spines/spinetable.h"
#include "time/timer.h"
#include "video/screen.h"

namespace picture_test {

// The bounding box of every pixel of one attribute, and how many there are.
struct Footprint {
  Rect box{SHRT_MAX, SHRT_MAX, SHRT_MIN, SHRT_MIN};
  int pixels = 0;
};

// Looks within the region only (the whole mode A screen by default).
inline Footprint FootprintOf(int attribute, Rect region = {0, 0, 639, 479}) {
  Footprint f;
  for (int y = region.y1; y <= region.y2; ++y) {
    for (int x = region.x1; x <= region.x2; ++x) {
      if (machine::Point(x, y) != attribute) continue;
      ++f.pixels;
      f.box.x1 = static_cast<int16_t>(std::min<int>(f.box.x1, x));
      f.box.y1 = static_cast<int16_t>(std::min<int>(f.box.y1, y));
      f.box.x2 = static_cast<int16_t>(std::max<int>(f.box.x2, x));
      f.box.y2 = static_cast<int16_t>(std::max<int>(f.box.y2, y));
    }
  }
  return f;
}

// Fails naming the first pixel of the region that is not of the attribute.
inline testing::AssertionResult RegionIs(const Rect& r, int attribute) {
  for (int y = r.y1; y <= r.y2; ++y) {
    for (int x = r.x1; x <= r.x2; ++x) {
      if (const int got = machine::Point(x, y); got != attribute) {
        return testing::AssertionFailure()
               << "(" << x << ", " << y << ") is " << got << ", not " << attribute;
      }
    }
  }
  return testing::AssertionSuccess();
}

// A fresh 640 x 480 screen with the default palette, text colour 15, the timer off.
class GraphicsScreen : public testing::Test {
 protected:
  void SetUp() override {
    machine::ResetTimer();
    machine::ResetScreen();
    machine::SetMode(machine::ScreenMode::A);
  }
  void TearDown() override { machine::ResetTimer(); }
};

}  // namespace picture_test

inline void PrintTo(const Rect& r, std::ostream* out) {
  *out << "(" << r.x1 << ", " << r.y1 << ")-(" << r.x2 << ", " << r.y2 << ")";
}
