// SPDX-License-Identifier: GPL-2.0-or-later
// Runs on Windows too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <queue>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "video/screen.h"

namespace machine {
namespace {

using Pixels = std::set<std::pair<int, int>>;

class DrawTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetScreen();
    SetMode(ScreenMode::A);
  }

  // Every pixel of the attribute within the box (x1, y1)-(x2, y2).
  static Pixels Find(int attribute, int x1 = 0, int y1 = 0, int x2 = kScreenWidth - 1,
                     int y2 = kMaxScreenHeight - 1) {
    Pixels found;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) {
        if (screen.pixels[y * kScreenWidth + x] == attribute) found.insert({x, y});
      }
    }
    return found;
  }

  static size_t Count(int attribute) {
    return std::count(screen.pixels.begin(), screen.pixels.end(), attribute);
  }
};

TEST_F(DrawTest, LinesIncludeBothEndsInEveryDirection) {
  struct Case {
    int x1, y1, x2, y2;
    size_t pixels;
  };
  const Case cases[] = {
      {10, 20, 30, 20, 21}, {30, 20, 10, 20, 21}, {5, 5, 5, 40, 36},
      {0, 0, 9, 9, 10},     {40, 10, 10, 25, 31}, {7, 7, 7, 7, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2);
    ClearScreen();
    Line(c.x1, c.y1, c.x2, c.y2, 3);
    EXPECT_EQ(Point(c.x1, c.y1), 3);
    EXPECT_EQ(Point(c.x2, c.y2), 3);
    EXPECT_EQ(Count(3), c.pixels);
  }
}

TEST_F(DrawTest, SteepLineHasOnePixelOnEveryRow) {
  Line(100, 10, 103, 60, 2);
  for (int y = 10; y <= 60; ++y) EXPECT_EQ(Find(2, 0, y, kScreenWidth - 1, y).size(), 1u) << y;
}

TEST_F(DrawTest, BoxesTakeTheirCornersInAnyOrder) {
  Box(50, 40, 20, 10, 6);
  const Pixels outline = Find(6);
  EXPECT_EQ(outline.size(), 2u * 31 + 2u * 29);
  EXPECT_TRUE(outline.count({20, 10}) && outline.count({50, 40}) && outline.count({20, 40}));
  EXPECT_EQ(Point(35, 25), 0);

  FilledBox(9, 3, 1, 1, 6);
  EXPECT_EQ(Find(6, 0, 0, 15, 15).size(), 9u * 3u);
  EXPECT_EQ(Point(10, 3), 0);
  EXPECT_EQ(Point(1, 4), 0);
}

TEST_F(DrawTest, EverythingOffTheScreenIsClipped) {
  FilledBox(-20, -20, 4, 4, 7);
  EXPECT_EQ(Count(7), 25u);
  Line(-50, 100, 700, 100, 8);
  EXPECT_EQ(Count(8), size_t(kScreenWidth));
  PSet(-1, 0, 9);
  PSet(kScreenWidth, 0, 9);
  PSet(0, 480, 9);
  EXPECT_EQ(Count(9), 0u);
  EXPECT_EQ(Point(-1, 0), 0);
  EXPECT_EQ(Point(0, 480), 0);

  SetMode(ScreenMode::B);
  FilledBox(0, 340, 639, 479, 5);
  EXPECT_EQ(Count(5), 10u * kScreenWidth) << "mode B ends at row 349";
  EXPECT_EQ(Point(0, 350), 0);
}

TEST_F(DrawTest, AttributesAreFourBits) {
  PSet(1, 1, 0x1C);
  EXPECT_EQ(Point(1, 1), 0x0C);
}

TEST_F(DrawTest, TheTextModeHasNoPixels) {
  SetMode(ScreenMode::C);
  PSet(1, 1, 4);
  FilledBox(0, 0, 10, 10, 4);
  Paint(5, 5, 4, 4);
  EXPECT_EQ(Count(4), 0u);
  EXPECT_EQ(Point(1, 1), 0);
}

TEST_F(DrawTest, CirclesAreSymmetricAndRound) {
  const double radii[] = {0, 1, 2, 5.5, 10, 37.3, 100};
  const int cx = 320, cy = 240;
  for (double r : radii) {
    SCOPED_TRACE(r);
    ClearScreen();
    Circle(cx, cy, r, 11);
    const Pixels ring = Find(11);
    ASSERT_FALSE(ring.empty());
    for (auto [x, y] : ring) {
      const int dx = x - cx, dy = y - cy;
      EXPECT_TRUE(ring.count({cx - dx, cy + dy}) && ring.count({cx + dx, cy - dy}) &&
                  ring.count({cx + dy, cy + dx}))
          << dx << "," << dy;
      EXPECT_NEAR(std::hypot(dx, dy), r, 0.75);
    }
  }
}

TEST_F(DrawTest, RadiusTwoKnobFillsSolid) {
  Circle(427, 300, 2, 7);
  EXPECT_EQ(Count(7), 12u);
  Paint(427, 300, 7, 7);
  const Pixels knob = Find(7);
  EXPECT_EQ(knob.size(), 21u) << "a 5 x 5 square without its corners";
  EXPECT_FALSE(knob.count({425, 298}));
  EXPECT_TRUE(knob.count({426, 299}));
}

TEST_F(DrawTest, FillStopsAtTheBorderAndPaintsEverythingElse) {
  Box(100, 100, 200, 150, 15);
  Line(120, 110, 180, 110, 3);  // another colour inside: painted over
  PSet(300, 300, 4);            // outside: untouched
  Paint(150, 130, 9, 15);
  EXPECT_EQ(Find(9).size(), 99u * 49u);
  EXPECT_EQ(Count(3), 0u);
  EXPECT_EQ(Count(15), 2u * 101 + 2u * 49);
  EXPECT_EQ(Point(300, 300), 4);
  EXPECT_EQ(Point(99, 130), 0);
}

TEST_F(DrawTest, FillDoesNotSlipThroughDiagonalSteps) {
  // A diamond drawn with diagonal lines: its pixels touch only at their corners.
  Line(50, 10, 90, 50, 6);
  Line(90, 50, 50, 90, 6);
  Line(50, 90, 10, 50, 6);
  Line(10, 50, 50, 10, 6);
  Paint(50, 50, 13, 6);
  EXPECT_EQ(Point(50, 50), 13);
  EXPECT_EQ(Point(50, 11), 13);
  EXPECT_EQ(Point(50, 9), 0);
  EXPECT_EQ(Point(70, 29), 0) << "just outside an edge";
  EXPECT_EQ(Point(0, 0), 0);
}

TEST_F(DrawTest, FillOfAnOpenScreenReachesEveryPixelOfTheMode) {
  Paint(0, 0, 5, 15);
  EXPECT_EQ(Count(5), size_t(kScreenWidth) * 480);

  SetMode(ScreenMode::B);
  Paint(639, 349, 5, 15);
  EXPECT_EQ(Count(5), size_t(kScreenWidth) * 350);
}

TEST_F(DrawTest, FillFromTheBorderOrOffTheScreenDoesNothing) {
  Box(10, 10, 20, 20, 6);
  const uint64_t changes = screen.changes;
  Paint(10, 15, 13, 6);
  Paint(-1, 15, 13, 6);
  Paint(15, 480, 13, 6);
  EXPECT_EQ(Count(13), 0u);
  EXPECT_EQ(screen.changes, changes);
}

// The area a fill must paint, found one pixel at a time on a copy of the picture.
std::vector<bool> AreaOf(int x, int y, int border) {
  const int height = ScreenHeight();
  std::vector<bool> area(size_t(kScreenWidth) * height, false);
  std::queue<std::pair<int, int>> next;
  auto reach = [&](int px, int py) {
    if (px < 0 || px >= kScreenWidth || py < 0 || py >= height) return;
    const size_t at = size_t(py) * kScreenWidth + px;
    if (area[at] || screen.pixels[at] == border) return;
    area[at] = true;
    next.push({px, py});
  };
  reach(x, y);
  while (!next.empty()) {
    const auto [px, py] = next.front();
    next.pop();
    reach(px - 1, py), reach(px + 1, py), reach(px, py - 1), reach(px, py + 1);
  }
  return area;
}

// Scattered pixels of every attribute, the paint and the border among them, at densities
// from a few specks to a maze in which the fill winds through narrow gaps.
TEST_F(DrawTest, FillPaintsExactlyTheAreaThePictureShowedBeforeIt) {
  std::mt19937 random(7);
  for (const ScreenMode mode : {ScreenMode::A, ScreenMode::B}) {
    SetMode(mode);
    for (const double density : {0.01, 0.2, 0.4, 0.55}) {
      SCOPED_TRACE(density);
      std::bernoulli_distribution border(density);
      std::uniform_int_distribution<int> attribute(0, 15);
      const int height = ScreenHeight();
      for (int i = 0; i < kScreenWidth * height; ++i) {
        screen.pixels[i] = static_cast<uint8_t>(border(random) ? 6 : attribute(random));
      }
      const int x = 320, y = 100;
      screen.pixels[y * kScreenWidth + x] = 3;
      const std::vector<uint8_t> before(screen.pixels.begin(), screen.pixels.end());
      const std::vector<bool> area = AreaOf(x, y, 6);
      Paint(x, y, 12, 6);
      size_t wrong = 0;
      for (int i = 0; i < kScreenWidth * height; ++i) {
        wrong += screen.pixels[i] != (area[i] ? 12 : before[i]);
      }
      EXPECT_EQ(wrong, 0u);
    }
  }
}

}  // namespace
}  // namespace machine
