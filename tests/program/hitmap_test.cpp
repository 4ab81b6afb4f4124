// SPDX-License-Identifier: GPL-2.0-or-later
// Runs on Windows too.
#include "spines/hitmap.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// A press at (x, y) and what it reaches: a target (with its book), or nothing.
struct Case {
  int x, y;
  std::optional<Target> target;
  int book = 0;
};

Case None(int x, int y) {
  return {x, y, std::nullopt};
}

void Expect(const std::vector<Hit>& map, const Case& c) {
  const Hit* hit = HitTest(map, c.x, c.y);
  if (!c.target) {
    EXPECT_EQ(hit, nullptr) << c.x << "," << c.y;
    return;
  }
  ASSERT_NE(hit, nullptr) << c.x << "," << c.y;
  EXPECT_EQ(hit->target, *c.target) << c.x << "," << c.y;
  EXPECT_EQ(hit->book, c.book) << c.x << "," << c.y;
}

TEST(HitMapTest, SelectionLoopTargetsAndGaps) {
  EXPECT_EQ(SelectionHitMap.size(), 95u);
  const Case cases[] = {
      {8, 6, Target::Book, 1},
      {20, 72, Target::Book, 1},
      None(21, 40),
      {22, 40, Target::Book, 2},
      {426, 72, Target::Book, 30},
      None(427, 72),
      None(7, 40),
      None(8, 5),
      None(8, 73),
      {8, 124, Target::Book, 31},
      {202, 190, Target::Book, 44},
      None(203, 150),
      {8, 79, Target::Help, 0},
      {34, 117, Target::Help, 0},
      None(35, 100),
      {36, 79, Target::Configure, 0},
      {62, 117, Target::Configure, 0},
      None(63, 100),
      {64, 79, Target::Book, 45},
      None(91, 100),
      {202, 117, Target::Book, 49},
      // The fourth and fifth shelves answer below their spines (198-264, 271-337).
      None(8, 198),
      {8, 199, Target::Book, 50},
      {8, 269, Target::Book, 50},
      None(8, 270),
      None(8, 271),
      {8, 272, Target::Book, 64},
      {202, 337, Target::Book, 77},
      {8, 344, Target::Book, 78},
      {202, 410, Target::Book, 91},
      None(8, 411),
      {7, 418, Target::Signature, 0},
      {202, 449, Target::Signature, 0},
      None(203, 449),
      {431, 306, Target::Stars, 0},
      {458, 324, Target::Stars, 0},
      None(430, 310),
      None(390, 345),
      None(600, 50),
  };
  for (const Case& c : cases) Expect(SelectionHitMap, c);
}

TEST(HitMapTest, EditorHasNoCfgBookButTheLight) {
  const Case cases[] = {
      None(40, 100),
      {8, 79, Target::Help, 0},
      {64, 79, Target::Book, 45},
      {385, 342, Target::Light, 0},
      {394, 353, Target::Light, 0},
      None(395, 353),
      None(385, 341),
      {431, 306, Target::Stars, 0},
      {20, 72, Target::Book, 1},
  };
  for (const Case& c : cases) Expect(EditorHitMap, c);
}

TEST(HitMapTest, RectanglesDoNotOverlap) {
  for (const auto* map : {&SelectionHitMap, &EditorHitMap}) {
    for (size_t i = 0; i < map->size(); ++i) {
      for (size_t j = i + 1; j < map->size(); ++j) {
        const Rect& a = (*map)[i].area;
        const Rect& b = (*map)[j].area;
        const bool apart = a.x2 < b.x1 || b.x2 < a.x1 || a.y2 < b.y1 || b.y2 < a.y1;
        EXPECT_TRUE(apart) << i << " and " << j;
      }
    }
  }
}

}  // namespace
