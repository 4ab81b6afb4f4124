// SPDX-License-Identifier: GPL-2.0-or-later
#include "present/area.h"

#include <gtest/gtest.h>

#include "video/screen.h"

namespace machine {
namespace {

TEST(AreaTest, FillsTheLargest43PictureAndWholeKeepsWholeFactors) {
  const struct {
    int width, height;
    Scaling scaling;
    Area area;
    int wholeFactor;
  } cases[] = {
      {1366, 768, Scaling::Fill, {171, 0, 1024, 768}, 0},
      {1366, 768, Scaling::Whole, {363, 144, 640, 480}, 1},
      {1280, 1024, Scaling::Fill, {0, 32, 1280, 960}, 2},
      {1280, 900, Scaling::Fill, {40, 0, 1200, 900}, 0},
      {1920, 1080, Scaling::Fill, {240, 0, 1440, 1080}, 0},
      {1920, 1080, Scaling::Whole, {320, 60, 1280, 960}, 2},
      {640, 480, Scaling::Fill, {0, 0, 640, 480}, 1},
      // A window smaller than the area shows it at its own size, cut.
      {500, 300, Scaling::Fill, {-70, -90, 640, 480}, 1},
      {500, 300, Scaling::Whole, {-70, -90, 640, 480}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    const Area area = AreaIn(c.width, c.height, c.scaling);
    EXPECT_EQ(area.x, c.area.x);
    EXPECT_EQ(area.y, c.area.y);
    EXPECT_EQ(area.width, c.area.width);
    EXPECT_EQ(area.height, c.area.height);
    EXPECT_EQ(area.WholeFactor(), c.wholeFactor);
  }
}

TEST(AreaTest, APointOfTheWindowIsTheScreenPixelUnderIt) {
  ResetScreen();
  SetMode(ScreenMode::A);
  const Area area = AreaIn(1366, 768, Scaling::Fill);
  const struct {
    int x, y, screenX, screenY;
  } cases[] = {
      {171, 0, 0, 0}, {172, 1, 0, 0},        {1194, 767, 639, 479}, {683, 384, 320, 240},
      {0, 0, 0, 0},   {1365, 767, 639, 479}, {171 + 8, 5, 5, 3},
  };
  for (const auto& c : cases) {
    int x = -1;
    int y = -1;
    ScreenPointIn(area, c.x, c.y, x, y);
    EXPECT_EQ(x, c.screenX) << c.x << ", " << c.y;
    EXPECT_EQ(y, c.screenY) << c.x << ", " << c.y;
  }
  // Where a window's pixel straddles two of the area's, it is the one it mostly shows.
  int x = -1;
  int y = -1;
  ScreenPointIn(AreaIn(988, 741, Scaling::Fill), 927, 463, x, y);
  EXPECT_EQ(x, 600);
  EXPECT_EQ(y, 300);
  // The text mode's 400 rows are stretched over the area's 480.
  SetMode(ScreenMode::C);
  ScreenPointIn(area, 1194, 767, x, y);
  EXPECT_EQ(y, 399);
}

}  // namespace
}  // namespace machine
