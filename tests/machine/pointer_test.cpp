// SPDX-License-Identifier: GPL-2.0-or-later
// Runs on Windows too.
#include <gtest/gtest.h>

#include "present/render.h"

namespace machine {
namespace {

constexpr uint32_t kGround = 0xFF123456;
constexpr uint32_t kOutline = 0xFF000000;
constexpr uint32_t kFill = 0xFFFFFFFF;

Picture Ground() {
  return {64, 48, std::vector<uint32_t>(64 * 48, kGround)};
}

uint32_t At(const Picture& p, int x, int y) {
  return p.pixels[y * p.width + x];
}

TEST(Pointer, ArrowHasItsTipAtTheHotSpot) {
  Picture p = Ground();
  DrawPointer(p, 10, 20);
  EXPECT_EQ(At(p, 10, 20), kOutline);
  EXPECT_EQ(At(p, 11, 20), kGround) << "around the arrow the picture shows";
  EXPECT_EQ(At(p, 9, 20), kGround);
  EXPECT_EQ(At(p, 10, 19), kGround);
  EXPECT_EQ(At(p, 11, 22), kFill);
  EXPECT_EQ(At(p, 20, 30), kOutline) << "the right end of the arrow's base";
  EXPECT_EQ(At(p, 30, 30), kGround);
}

TEST(Pointer, ArrowIsClippedAtThePictureEdges) {
  Picture p = Ground();
  DrawPointer(p, 60, 40);
  EXPECT_EQ(At(p, 60, 40), kOutline);
  DrawPointer(p, 0, -5);
  EXPECT_EQ(At(p, 0, 0), kOutline) << "the left outline of row 5";
  EXPECT_EQ(At(p, 3, 0), kFill);
  DrawPointer(p, 1000, -1000);
  EXPECT_EQ(p.pixels.size(), 64u * 48u);
}

}  // namespace
}  // namespace machine
