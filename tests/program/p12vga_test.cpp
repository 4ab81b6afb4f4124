// SPDX-License-Identifier: GPL-2.0-or-later
// Runs on Windows too.
#include "picture/p12vga.h"

#include <gtest/gtest.h>

#include <string>

#include "picture/attributes.h"
#include "picture_fixture.h"
#include "sim/sim.h"
#include "time/timer.h"
#include "video/glyphs.h"
#include "video/screen.h"

namespace {

using picture_test::FootprintOf;
using picture_test::RegionIs;

constexpr char kFullBlock[] = "\xDB";
constexpr char kUpperHalf[] = "\xDF";  // glyph rows 0-6 in this font
constexpr char kLeftHalf[] = "\xDD";   // glyph columns 0-3
constexpr int16_t kInk = 12;
constexpr int16_t kAnchorX = 300;
constexpr int16_t kAnchorY = 200;
constexpr Rect kBesideTheScratchCell{8, 0, 639, 479};

class PixelFont : public picture_test::GraphicsScreen {
 protected:
  static void Draw(const std::string& text, int16_t mode) {
    P12VGA(text, kAnchorX, kAnchorY, kInk, mode);
  }
  static void NoInkAnywhere() { EXPECT_EQ(FootprintOf(kInk, kBesideTheScratchCell).pixels, 0); }
};

struct LayoutCase {
  int16_t mode;
  Rect block;        // where a full block lands, anchored at (300, 200)
  int pixels;        // of the full block
  Rect upperHalf;    // where glyph rows 0-6 land
  Rect leftHalf;     // where glyph columns 0-3 land
  int stepX, stepY;  // from one character to the next
};

// clang-format off
constexpr LayoutCase kLayoutCases[] = {
    { 1, {300, 193, 315, 200}, 128, {300, 193, 306, 200}, {300, 197, 315, 200},  0, -8},
    { 2, {300, 193, 315, 215}, 128, {300, 193, 306, 206}, {300, 197, 315, 215},  0, -8},
    { 3, {300, 212, 307, 227}, 128, {300, 212, 307, 218}, {300, 212, 303, 227},  0, 12},
    { 4, {293, 208, 308, 215}, 128, {302, 208, 308, 215}, {293, 208, 308, 211},  0,  8},
    { 5, {293, 193, 308, 215}, 128, {302, 202, 308, 215}, {293, 193, 308, 211},  0,  8},
    { 6, {300, 193, 331, 200}, 256, {300, 193, 313, 200}, {300, 197, 331, 200},  0, -8},
    { 7, {300, 193, 331, 215}, 256, {300, 193, 313, 206}, {300, 197, 331, 215},  0, -8},
    { 8, {300, 212, 315, 227}, 256, {300, 212, 315, 218}, {300, 212, 307, 227},  0, 12},
    { 9, {308, 200, 315, 215}, 128, {308, 200, 315, 206}, {308, 200, 311, 215},  8,  0},
    {10, {293, 200, 315, 215}, 128, {302, 200, 315, 206}, {293, 200, 311, 215},  8,  0},
    {11, {308, 200, 315, 231}, 256, {308, 200, 315, 213}, {308, 200, 311, 231},  8,  0},
    {12, {293, 200, 315, 231}, 256, {302, 200, 315, 213}, {293, 200, 311, 231},  8,  0},
};
// clang-format on

TEST_F(PixelFont, EachLayoutPlacesTheGlyphWhereItsModeSays) {
  // The half blocks tell which way the glyph's rows and columns were turned.
  for (int r = 0; r < 16; ++r) {
    ASSERT_EQ(machine::kGlyphs8x16[0xDB][r], 0xFF);
    ASSERT_EQ(machine::kGlyphs8x16[0xDF][r], r < 7 ? 0xFF : 0x00);
    ASSERT_EQ(machine::kGlyphs8x16[0xDD][r], 0xF0);
  }
  for (const LayoutCase& t : kLayoutCases) {
    SCOPED_TRACE("mode " + std::to_string(t.mode));
    machine::ClearScreen();
    Draw(kFullBlock, t.mode);
    const auto block = FootprintOf(kInk);
    EXPECT_EQ(block.box, t.block);
    EXPECT_EQ(block.pixels, t.pixels);

    machine::ClearScreen();
    Draw(kUpperHalf, t.mode);
    EXPECT_EQ(FootprintOf(kInk).box, t.upperHalf);

    machine::ClearScreen();
    Draw(kLeftHalf, t.mode);
    EXPECT_EQ(FootprintOf(kInk).box, t.leftHalf);

    // A blank sets nothing but takes its place.
    machine::ClearScreen();
    Draw(std::string(" ") + kFullBlock, t.mode);
    const auto second = FootprintOf(kInk);
    const Rect moved{
        static_cast<int16_t>(t.block.x1 + t.stepX), static_cast<int16_t>(t.block.y1 + t.stepY),
        static_cast<int16_t>(t.block.x2 + t.stepX), static_cast<int16_t>(t.block.y2 + t.stepY)};
    EXPECT_EQ(second.box, moved);
    EXPECT_EQ(second.pixels, t.pixels);
  }
}

TEST_F(PixelFont, SetsOnlyInkAndKeepsThePictureUnder) {
  machine::FilledBox(280, 180, 340, 240, kRed);
  P12VGA("A", kAnchorX, kAnchorY, 0, kLeftToRight);
  const auto once = machine::screen.pixels;
  P12VGA("A", kAnchorX, kAnchorY, 0, kLeftToRight);
  EXPECT_EQ(machine::screen.pixels, once) << "drawing again changes nothing";

  // The scratch cell still holds the "A" as the print left it.
  int ink = 0;
  for (int c = 0; c < 8; ++c) {
    for (int r = 0; r < 16; ++r) {
      const bool inked = machine::Point(c, r) != 0;
      ink += inked;
      EXPECT_EQ(machine::Point(kAnchorX + 8 + c, kAnchorY + r), inked ? 0 : kRed)
          << "glyph pixel " << c << ", " << r;
    }
  }
  EXPECT_GT(ink, 0);
  EXPECT_TRUE(RegionIs({280, 180, 340, 199}, kRed));
  EXPECT_TRUE(RegionIs({316, 200, 340, 240}, kRed));
}

TEST_F(PixelFont, EmptyTextLeavesEvenTheScratchCell) {
  machine::FilledBox(0, 0, 7, 15, kRed);
  const auto before = machine::screen.pixels;
  P12VGA("", kAnchorX, kAnchorY, kInk, kLeftToRight);
  EXPECT_EQ(machine::screen.pixels, before);
}

TEST_F(PixelFont, ModeOutsideTheTableDrawsNothingYetPrintsEveryCharacter) {
  // The last character as a plain print shows it, at row 10, column 10.
  machine::Locate(10, 10);
  machine::Print("B", false);
  for (const int16_t mode : {0, 13, -1, 1000}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    machine::FilledBox(0, 0, 7, 15, kRed);
    Draw("AB", mode);
    for (int c = 0; c < 8; ++c) {
      for (int r = 0; r < 16; ++r) {
        ASSERT_EQ(machine::Point(c, r), machine::Point(72 + c, 144 + r)) << c << ", " << r;
      }
    }
    NoInkAnywhere();
  }
}

TEST_F(PixelFont, TextColourZeroInForceDrawsNothing) {
  machine::SetTextColour(0);
  Draw(kFullBlock, kLeftToRight);
  Draw(kFullBlock, kUpwards);
  NoInkAnywhere();
}

TEST_F(PixelFont, InkOffTheScreenIsClipped) {
  // The second block would cover x 640-647; nothing of it wraps to the next rows.
  P12VGA(std::string(2, '\xDB'), 624, 470, kInk, kLeftToRight);
  auto f = FootprintOf(kInk);
  EXPECT_EQ(f.box, (Rect{632, 470, 639, 479}));
  EXPECT_EQ(f.pixels, 8 * 10);

  // Nine letters upwards from a top-row anchor: the ninth covers y -1 to 6.
  machine::ClearScreen();
  P12VGA(std::string(9, '\xDB'), 22, 70, kInk, kUpwards);
  f = FootprintOf(kInk);
  EXPECT_EQ(f.box, (Rect{22, 0, 37, 70}));
  EXPECT_EQ(f.pixels, 16 * 71);
}

TEST_F(PixelFont, PromptAnchorStartsEightPixelsRight) {
  P12VGA(std::string(13, '\xDB'), 269, 242, kInk, kLeftToRight);
  EXPECT_EQ(FootprintOf(kInk).box, (Rect{277, 242, 380, 257}));
}

void NoHandler() {}

TEST_F(PixelFont, DrawsToTheEndThoughARelockIsDue) {
  machine::TimerEnable();
  machine::TimerArm(1, NoHandler);
  sim::Advance(2);
  EXPECT_NO_THROW(Draw(std::string(20, '\xDB'), kLeftToRight));
  EXPECT_EQ(FootprintOf(kInk).box.x2, kAnchorX + 8 * 20 + 7);
  EXPECT_THROW(machine::CheckPoint(), machine::TimerEvent);
}

// Pixels x 0-7, y 0-15 after CORNERFIX: the left edge x 1-5 from y 1 and the top rail
// y 1-3 from x 1 in wood, the rest black.
bool RepairedCornerIsWood(int x, int y) {
  return x >= 1 && y >= 1 && (x <= 5 || y <= 3);
}

TEST_F(PixelFont, CornerfixRepairsTheScratchCellAndDrawsTheLeftEdge) {
  machine::FilledBox(1, 1, 640, 3, kWood);
  machine::SetTextColour(kWood);
  P12VGA("HELP", 16, 112, kYellow, kUpwards);
  EXPECT_EQ(machine::Point(3, 200), 0) << "no left edge before";

  CORNERFIX();
  for (int x = 0; x < 8; ++x) {
    for (int y = 0; y < 16; ++y) {
      EXPECT_EQ(machine::Point(x, y), RepairedCornerIsWood(x, y) ? kWood : 0) << x << ", " << y;
    }
  }
  EXPECT_TRUE(RegionIs({1, 1, 5, 470}, kWood));
  EXPECT_TRUE(RegionIs({0, 0, 0, 479}, 0));
  EXPECT_TRUE(RegionIs({1, 471, 5, 479}, 0));
  EXPECT_TRUE(RegionIs({6, 16, 6, 479}, 0));
  EXPECT_TRUE(RegionIs({8, 1, 9, 3}, kWood));

  // Colour 0 is left in force: text drawn now has no ink.
  Draw(kFullBlock, kLeftToRight);
  NoInkAnywhere();
}

TEST_F(PixelFont, RelockCanTakeCornerfixBetweenItsSteps) {
  machine::FilledBox(1, 1, 640, 3, kWood);
  P12VGA("H", 16, 112, kYellow, kUpwards);
  machine::TimerEnable();
  machine::TimerArm(1, NoHandler);
  sim::Advance(2);
  EXPECT_THROW(CORNERFIX(), machine::TimerEvent);
  EXPECT_TRUE(RegionIs({0, 0, 7, 15}, 0)) << "the scratch cell is wiped";
  EXPECT_TRUE(RegionIs({8, 1, 9, 3}, kWood)) << "the rail beside it stands";
  EXPECT_EQ(machine::Point(3, 200), 0) << "the left edge is not drawn yet";
}

}  // namespace
