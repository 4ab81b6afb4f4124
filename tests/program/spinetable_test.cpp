// SPDX-License-Identifier: GPL-2.0-or-later
// Runs on Windows too.
#include "spines/spinetable.h"

#include <gtest/gtest.h>

#include "picture_fixture.h"

namespace {

// A range of slots side by side: slot k's spine starts at x0 + pitch * (k - first).
struct SlotRange {
  int first, last;
  int16_t row;
  int16_t x0, width, pitch, y1, y2;
  int16_t anchorDx, anchorY, anchorYEveryOther;
};

// clang-format off
constexpr SlotRange kRanges[] = {
    { 1, 30, 1,  8, 12, 14,   6,  72, 0,  70,  70},
    {31, 44, 3,  8, 12, 14, 124, 190, 0, 188, 188},
    {45, 49, 2, 64, 26, 28,  79, 117, 8, 112, 109},
    {50, 63, 4,  8, 12, 14, 198, 264, 0, 262, 262},
    {64, 77, 5,  8, 12, 14, 271, 337, 0, 335, 335},
    {78, 91, 6,  8, 12, 14, 344, 410, 0, 409, 409},
};
// clang-format on

TEST(SpineTable, EverySlotHasTheSpineAndAnchorOfItsRange) {
  for (const SlotRange& range : kRanges) {
    for (int k = range.first; k <= range.last; ++k) {
      SCOPED_TRACE("slot " + std::to_string(k));
      const int n = k - range.first;
      const auto x1 = static_cast<int16_t>(range.x0 + range.pitch * n);
      const Spine& s = SpineTable[k];
      EXPECT_EQ(s.shelfRow, range.row);
      EXPECT_EQ(s.spine, (Rect{x1, range.y1, static_cast<int16_t>(x1 + range.width), range.y2}));
      EXPECT_EQ(s.anchorX, x1 + range.anchorDx);
      EXPECT_EQ(s.anchorY, n % 2 == 0 ? range.anchorY : range.anchorYEveryOther);
    }
  }
}

}  // namespace
