// SPDX-License-Identifier: GPL-2.0-or-later
// Runs on Windows too.
#include "present/render.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "video/glyphs.h"

namespace machine {
namespace {

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kBlue = 0xFF0000AA;
constexpr uint32_t kYellow = 0xFFFFFF55;
constexpr uint32_t kWhite = 0xFFFFFFFF;

class RenderTest : public testing::Test {
 protected:
  void SetUp() override { ResetScreen(); }

  Picture Render(bool blinkOn = true) {
    Picture picture;
    RenderScreen(screen, blinkOn, picture);
    return picture;
  }

  static uint32_t At(const Picture& p, int x, int y) { return p.pixels[y * p.width + x]; }

  // Whether the 8 x 16 cell at pixel (x0, y0) shows the glyph in ink on paper.
  static bool ShowsGlyph(const Picture& p, int x0, int y0, uint8_t character, uint32_t ink,
                         uint32_t paper) {
    for (int r = 0; r < 16; ++r) {
      for (int c = 0; c < 8; ++c) {
        const uint32_t want = kGlyphs8x16[character][r] & (0x80 >> c) ? ink : paper;
        if (At(p, x0 + c, y0 + r) != want) return false;
      }
    }
    return true;
  }
};

TEST(Dac8, SixBitsSpreadOverEight) {
  EXPECT_EQ(Dac8(0), 0);
  EXPECT_EQ(Dac8(21), 85);
  EXPECT_EQ(Dac8(42), 170);
  EXPECT_EQ(Dac8(63), 255);
}

TEST_F(RenderTest, PictureSizeFollowsTheMode) {
  const std::pair<ScreenMode, int> heights[] = {
      {ScreenMode::A, 480}, {ScreenMode::B, 350}, {ScreenMode::C, 400}};
  for (auto [mode, height] : heights) {
    SetMode(mode);
    const Picture p = Render();
    EXPECT_EQ(p.width, 640);
    EXPECT_EQ(p.height, height);
    EXPECT_EQ(p.pixels.size(), size_t(640) * height);
  }
}

TEST_F(RenderTest, GraphicsPixelsShowTheirPaletteEntry) {
  SetMode(ScreenMode::A);
  PSet(639, 479, 6);
  PSet(0, 0, 1);
  SetPalette(6, 63, 32, 1);
  const Picture p = Render();
  EXPECT_EQ(At(p, 639, 479), 0xFFFF8204u);
  EXPECT_EQ(At(p, 0, 0), kBlue);
  EXPECT_EQ(At(p, 1, 0), kBlack);
}

TEST_F(RenderTest, ModeBShowsTheBackgroundAsAttributeZero) {
  SetMode(ScreenMode::B);
  SetTextColour(15, 1);
  EXPECT_EQ(At(Render(), 300, 300), kBlue);
}

TEST_F(RenderTest, TextCellsShowTheirGlyphInInkOnPaper) {
  SetTextColour(14, 1);
  Locate(24, 80);
  Print("A", false);
  EXPECT_TRUE(ShowsGlyph(Render(), 632, 368, 'A', kYellow, kBlue));
}

TEST_F(RenderTest, BlinkingCellsShowOnlyTheirPaperInTheOffPhase) {
  SetTextColour(30, 1);
  Print("\xDB", false);
  SetTextColour(14, 1);
  Print("\xDB", false);
  const Picture on = Render(true);
  const Picture off = Render(false);
  EXPECT_TRUE(ShowsGlyph(on, 0, 0, 0xDB, kYellow, kBlue));
  EXPECT_TRUE(ShowsGlyph(off, 0, 0, ' ', kYellow, kBlue));
  EXPECT_TRUE(ShowsGlyph(off, 8, 0, 0xDB, kYellow, kBlue)) << "a steady cell ignores the phase";
}

TEST_F(RenderTest, WithBlinkingOffBitSevenBrightensTheBackground) {
  screen.brightBackgrounds = true;
  screen.cells[0] = {'A', 0xF1};  // blue on white
  screen.cells[1] = {'A', 0x9E};  // yellow on light blue
  constexpr uint32_t kLightBlue = 0xFF5555FF;
  for (const bool phase : {true, false}) {
    const Picture p = Render(phase);
    EXPECT_TRUE(ShowsGlyph(p, 0, 0, 'A', kBlue, kWhite)) << phase;
    EXPECT_TRUE(ShowsGlyph(p, 8, 0, 'A', kYellow, kLightBlue)) << phase;
  }
}

TEST_F(RenderTest, TypingCursorUnderlinesItsCellOnlyInThePicture) {
  struct Case {
    ScreenMode mode;
    int cellHeight;
  };
  const Case cases[] = {{ScreenMode::A, 16}, {ScreenMode::B, 14}, {ScreenMode::C, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    SetMode(c.mode);
    Locate(3, 5);
    screen.typingCursor = true;
    const uint64_t changes = screen.changes;
    const Picture on = Render(true);
    const int bottom = 3 * c.cellHeight - 1;
    for (int x = 32; x < 40; ++x) {
      EXPECT_EQ(At(on, x, bottom), screen.foreground == 15 ? kWhite : 0xFFAAAAAAu);
      EXPECT_EQ(At(on, x, bottom - 1), At(on, x, bottom));
      EXPECT_EQ(At(on, x, bottom - 2), kBlack);
    }
    EXPECT_EQ(At(on, 40, bottom), kBlack);
    EXPECT_EQ(At(Render(false), 32, bottom), kBlack) << "hidden in the off phase";
    EXPECT_EQ(Point(32, bottom), 0);
    EXPECT_EQ(screen.changes, changes);
    screen.typingCursor = false;
  }
}

// One present after another: what changed since the one before, and the rows a present of
// only the changes must render.
struct Present {
  const char* what;
  std::function<void()> change;
  std::optional<PointerTip> pointer;
  bool blinkOn;
  RowBands rows;
};

// Each present renders exactly the rows that differ from the picture before, and its
// picture equals a whole render of the screen with the pointer on top.
void CheckPresents(const std::vector<Present>& presents) {
  Picture picture;
  ShownScreen shown;
  for (const Present& p : presents) {
    SCOPED_TRACE(p.what);
    p.change();
    const Picture before = picture;
    EXPECT_EQ(RenderChanges(screen, p.blinkOn, p.pointer, picture, shown), p.rows);
    Picture whole;
    RenderScreen(screen, p.blinkOn, whole);
    if (p.pointer) DrawPointer(whole, p.pointer->x, p.pointer->y);
    ASSERT_EQ(picture.height, whole.height);
    EXPECT_TRUE(picture.pixels == whole.pixels);
    if (before.height != picture.height) continue;
    for (int y = 0; y < picture.height; ++y) {
      if (std::any_of(p.rows.begin(), p.rows.end(),
                      [&](RowBand band) { return y >= band.first && y <= band.last; })) {
        continue;
      }
      const auto row = before.pixels.begin() + y * picture.width;
      ASSERT_TRUE(std::equal(row, row + picture.width, picture.pixels.begin() + y * picture.width))
          << "row " << y << " changed outside the rows rendered";
    }
  }
}

void Nothing() {}

TEST_F(RenderTest, PresentsRenderOnlyWhatChangedInGraphics) {
  SetMode(ScreenMode::A);
  const std::optional<PointerTip> none;
  const PointerTip tip{100, 300};
  CheckPresents({
      {"the first", Nothing, none, true, {{0, 479}}},
      {"nothing changed", Nothing, none, true, {}},
      {"one pixel", [] { PSet(5, 200, 3); }, none, true, {{200, 200}}},
      {"the same attribute set again", [] { PSet(5, 200, 3); }, none, true, {}},
      {"two pixels fewer rows apart than a text row is high",
       [] {
         PSet(1, 100, 2);
         PSet(1, 115, 2);
       },
       none,
       true,
       {{100, 115}}},
      {"a text row",
       [] {
         Locate(26, 65);
         Print("\xDB\xDB", false);
       },
       none,
       true,
       {{400, 415}}},
      {"a box over two bands",
       [] {
         FilledBox(0, 10, 3, 12, 4);
         PSet(9, 470, 1);
       },
       none,
       true,
       {{10, 12}, {470, 470}}},
      {"the pointer shown", Nothing, tip, true, {{300, 315}}},
      {"the pointer moved up", Nothing, PointerTip{100, 40}, true, {{40, 55}, {300, 315}}},
      {"the pointer at the bottom edge",
       Nothing,
       PointerTip{600, 475},
       true,
       {{40, 55}, {475, 479}}},
      {"the pointer hidden", Nothing, none, true, {{475, 479}}},
      {"a palette entry", [] { SetPalette(3, 1, 2, 3); }, none, true, {{0, 479}}},
      {"the typing cursor",
       [] {
         Locate(3, 5);
         screen.typingCursor = true;
       },
       none,
       true,
       {{32, 47}}},
      {"its blink phase", Nothing, none, false, {{32, 47}}},
      {"its next cell", [] { Locate(3, 6); }, none, true, {{32, 47}}},
      {"its next row", [] { Locate(5, 1); }, none, true, {{32, 47}, {64, 79}}},
      {"the typing done", [] { screen.typingCursor = false; }, none, true, {{64, 79}}},
      {"the 640 x 350 mode", [] { SetMode(ScreenMode::B); }, none, true, {{0, 349}}},
      {"a pixel there", [] { PSet(1, 349, 2); }, none, true, {{349, 349}}},
  });
}

TEST_F(RenderTest, PresentsRenderOnlyWhatChangedInTheTextMode) {
  const std::optional<PointerTip> none;
  CheckPresents({
      {"the first",
       [] {
         SetTextColour(30, 1);
         Print("\xDB", false);
       },
       none,
       true,
       {{0, 399}}},
      {"a cell of row 3",
       [] {
         Locate(3, 80);
         Print("A", false);
       },
       none,
       true,
       {{32, 47}}},
      {"cells of rows 2 and 25",
       [] {
         Locate(2, 1);
         Print("B", false);
         Locate(25, 1);
         Print("C", false);
       },
       none,
       true,
       {{16, 31}, {384, 399}}},
      {"the blink phase", Nothing, none, false, {{0, 47}, {384, 399}}},
      {"nothing", Nothing, none, false, {}},
      {"the blinking cells written over",
       [] {
         SetTextColour(7, 0);
         for (const auto& [row, column] : {std::pair{1, 1}, {2, 1}, {3, 80}, {25, 1}}) {
           Locate(row, column);
           Print("D", false);
         }
       },
       none,
       false,
       {{0, 47}, {384, 399}}},
      {"the blink phase with nothing blinking", Nothing, none, true, {}},
      {"a blinking cell on row 6 and the typing cursor on row 4",
       [] {
         Locate(6, 2);
         SetTextColour(16 + 2, 0);
         Print("E", false);
         Locate(4, 1);
         screen.typingCursor = true;
       },
       none,
       true,
       {{48, 63}, {80, 95}}},
      {"the blink phase of both", Nothing, none, false, {{48, 63}, {80, 95}}},
  });
}

}  // namespace
}  // namespace machine
