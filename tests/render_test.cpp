#include "platform/render.h"

#include <gtest/gtest.h>

#include "platform/glyphs.h"

namespace platform {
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

}  // namespace
}  // namespace platform
