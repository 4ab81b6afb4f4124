// SPDX-License-Identifier: GPL-2.0-or-later
// Runs on Windows too.
#include "video/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "video/glyphs.h"

namespace machine {
namespace {

class ScreenTest : public testing::Test {
 protected:
  void SetUp() override { ResetScreen(); }

  static TextCell CellAt(int row, int column) {
    return screen.cells[(row - 1) * kTextColumns + (column - 1)];
  }

  // The characters of a text row, columns first to last.
  static std::string RowText(int row, int first = 1, int last = kTextColumns) {
    std::string text;
    for (int c = first; c <= last; ++c) text += static_cast<char>(CellAt(row, c).character);
    return text;
  }

  // Whether the graphics cell shows exactly the glyph, ink in the colour, 0 around it.
  static bool CellShows(int row, int column, uint8_t character, int ink) {
    const int height = CellHeight();
    for (int r = 0; r < height; ++r) {
      const uint8_t bits = height == 14 ? kGlyphs8x14[character][r] : kGlyphs8x16[character][r];
      for (int c = 0; c < 8; ++c) {
        const int want = bits & (0x80 >> c) ? ink : 0;
        if (Point((column - 1) * 8 + c, (row - 1) * height + r) != want) return false;
      }
    }
    return true;
  }

  static void FillPixels(uint8_t attribute) { screen.pixels.fill(attribute); }

  static std::pair<int, int> Cursor() { return {screen.row, screen.column}; }
};

TEST_F(ScreenTest, ResetLeavesTheTextScreenAsDosDoes) {
  EXPECT_EQ(screen.mode, ScreenMode::C);
  EXPECT_EQ(CellAt(1, 1), (TextCell{32, 0x07}));
  EXPECT_EQ(CellAt(25, 80), (TextCell{32, 0x07}));
  EXPECT_EQ(screen.palette[6], (Rgb6{42, 21, 0}));
  EXPECT_EQ(Cursor(), std::make_pair(1, 1));
  EXPECT_EQ(screen.foreground, 7);
  EXPECT_EQ(screen.background, 0);
}

struct ModeCase {
  ScreenMode mode;
  int height, rows, cellHeight, foreground;
};

TEST_F(ScreenTest, ModeSetGivesTheModesGeometryAndDefaults) {
  const ModeCase cases[] = {
      {ScreenMode::A, 480, 30, 16, 15},
      {ScreenMode::B, 350, 25, 14, 15},
      {ScreenMode::C, 400, 25, 16, 7},
  };
  for (const ModeCase& m : cases) {
    SCOPED_TRACE(static_cast<int>(m.mode));
    SetMode(m.mode == ScreenMode::A ? ScreenMode::B : ScreenMode::A);
    FillPixels(9);
    SetPalette(3, 1, 2, 3);
    SetTextColour(4, 5);
    Locate(7, 9);
    SetMode(m.mode);
    EXPECT_EQ(ScreenHeight(), m.height);
    EXPECT_EQ(TextRows(), m.rows);
    EXPECT_EQ(CellHeight(), m.cellHeight);
    EXPECT_EQ(screen.foreground, m.foreground);
    EXPECT_EQ(screen.background, 0);
    EXPECT_EQ(screen.palette[3], (Rgb6{0, 42, 42}));
    EXPECT_EQ(screen.pixels[kScreenWidth * 100 + 100], 0);
    EXPECT_EQ(Cursor(), std::make_pair(1, 1));
  }
}

TEST_F(ScreenTest, SettingTheModeInForceChangesNothing) {
  SetMode(ScreenMode::A);
  PSet(10, 10, 4);
  SetPalette(6, 1, 2, 3);
  SetTextColour(6);
  Locate(5, 6);
  const uint64_t changes = screen.changes;
  SetMode(ScreenMode::A);
  EXPECT_EQ(Point(10, 10), 4);
  EXPECT_EQ(screen.palette[6], (Rgb6{1, 2, 3}));
  EXPECT_EQ(screen.foreground, 6);
  EXPECT_EQ(Cursor(), std::make_pair(5, 6));
  EXPECT_EQ(screen.changes, changes);
}

TEST_F(ScreenTest, ClearScreenBlanksToAttributeZeroAndHomesTheCursor) {
  SetMode(ScreenMode::A);
  FillPixels(12);
  Locate(9, 9);
  ClearScreen();
  EXPECT_TRUE(
      std::all_of(screen.pixels.begin(), screen.pixels.end(), [](uint8_t a) { return a == 0; }));
  EXPECT_EQ(Cursor(), std::make_pair(1, 1));

  SetMode(ScreenMode::C);
  Print("text", true);
  ClearScreen();
  EXPECT_EQ(CellAt(1, 1), (TextCell{32, 0}));
  EXPECT_EQ(Cursor(), std::make_pair(1, 1));
}

// A clear right after a clear writes nothing, nor does a mode set after a clear: whatever
// any operation drew in between must still be cleared, in either mode, and the cursor homed.
TEST_F(ScreenTest, ClearScreenClearsWhatEachOperationDrewSinceTheLastClear) {
  struct Drawing {
    const char* what;
    void (*draw)();
  };
  const Drawing drawings[] = {
      {"nothing", [] {}},
      {"a text", [] { Print("text", true); }},
      {"a text that scrolls",
       [] {
         Locate(30, 1);
         Print("last row", true);
       }},
      {"a tab", [] { PrintTab(40); }},
      {"a number", [] { PrintUsing("## ", 7); }},
      {"a pixel", [] { PSet(3, 4, 5); }},
      {"a line", [] { Line(0, 0, 639, 479, 9); }},
      {"a box", [] { Box(10, 10, 50, 50, 3); }},
      {"a filled box", [] { FilledBox(10, 10, 50, 50, 3); }},
      {"a circle", [] { Circle(100, 100, 30, 4); }},
      {"a fill", [] { Paint(5, 5, 6, 6); }},
      {"the cursor moved", [] { Locate(9, 9); }},
  };
  for (const ScreenMode mode : {ScreenMode::A, ScreenMode::C}) {
    SetMode(mode);
    for (const Drawing& drawing : drawings) {
      SCOPED_TRACE(std::string(drawing.what) + " in mode " +
                   std::to_string(static_cast<int>(mode)));
      ClearScreen();
      SetTextColour(14);
      drawing.draw();
      ClearScreen();
      EXPECT_TRUE(std::all_of(screen.pixels.begin(), screen.pixels.end(),
                              [](uint8_t a) { return a == 0; }));
      EXPECT_TRUE(std::all_of(screen.cells.begin(), screen.cells.end(), [](TextCell cell) {
        return cell == TextCell{32, 0};
      }));
      EXPECT_EQ(Cursor(), std::make_pair(1, 1));
      EXPECT_FALSE(screen.wrapped);
      EXPECT_EQ(screen.foreground, 14);
      // A mode set clears the pixels too, whether a clear just did or not.
      drawing.draw();
      SetMode(mode == ScreenMode::A ? ScreenMode::C : ScreenMode::A);
      EXPECT_TRUE(std::all_of(screen.pixels.begin(), screen.pixels.end(),
                              [](uint8_t a) { return a == 0; }));
      SetMode(mode);
    }
  }
}

TEST_F(ScreenTest, GraphicsPrintWritesTheWholeCell) {
  const ScreenMode modes[] = {ScreenMode::A, ScreenMode::B};
  for (ScreenMode mode : modes) {
    SCOPED_TRACE(static_cast<int>(mode));
    SetMode(mode);
    FillPixels(5);
    SetTextColour(14);
    Locate(3, 10);
    Print("A\xDB ", false);
    EXPECT_TRUE(CellShows(3, 10, 'A', 14));
    EXPECT_TRUE(CellShows(3, 11, 0xDB, 14));
    EXPECT_TRUE(CellShows(3, 12, ' ', 14));
    EXPECT_EQ(Point(9 * 8 - 1, 2 * CellHeight()), 5) << "the cell before is left alone";
    EXPECT_EQ(Point(12 * 8, 2 * CellHeight()), 5) << "the cell after is left alone";
    EXPECT_EQ(Cursor(), std::make_pair(3, 13));
  }
}

// A text over several rows: each cell its own character, wherever the rows' ends fall.
TEST_F(ScreenTest, TextOverSeveralRowsShowsEveryCharacterInItsCell) {
  std::string text;
  for (int j = 0; j < 170; ++j) text.push_back(static_cast<char>(j * 37 + 1));
  for (const ScreenMode mode : {ScreenMode::A, ScreenMode::B, ScreenMode::C}) {
    for (const int column : {1, 2, 75, 80}) {
      SCOPED_TRACE("mode " + std::to_string(static_cast<int>(mode)) + ", column " +
                   std::to_string(column));
      SetMode(mode);
      FillPixels(5);
      SetTextColour(13);
      Locate(2, column);
      Print(text, false);
      for (size_t j = 0; j < text.size(); ++j) {
        const int at = column - 1 + static_cast<int>(j);
        const auto character = static_cast<uint8_t>(text[j]);
        if (mode == ScreenMode::C) {
          EXPECT_EQ(CellAt(2 + at / 80, 1 + at % 80).character, character) << j;
        } else {
          EXPECT_TRUE(CellShows(2 + at / 80, 1 + at % 80, character, 13)) << j;
        }
      }
      const int end = column - 1 + static_cast<int>(text.size());
      EXPECT_EQ(Cursor(), std::make_pair(2 + end / 80, 1 + end % 80));
      if (mode != ScreenMode::C) {
        EXPECT_EQ(Point(column * 8 - 9, CellHeight()), column == 1 ? 0 : 5)
            << "the cell before is left alone";
      }
    }
  }
}

TEST_F(ScreenTest, TextPrintStoresCharacterAndAttribute) {
  SetTextColour(30, 7);
  Locate(2, 38);
  Print("HELP", true);
  EXPECT_EQ(RowText(2, 38, 41), "HELP");
  EXPECT_EQ(CellAt(2, 38).attribute, 0xFE) << "yellow on grey, blinking";
  SetTextColour(0);
  Print("x", false);
  EXPECT_EQ(CellAt(3, 1), (TextCell{'x', 0x70})) << "the background stays in force";
}

TEST_F(ScreenTest, EveryByteIsDrawnAsItsGlyph) {
  Print(std::string("\r\n\t\a\0", 5), false);
  EXPECT_EQ(RowText(1, 1, 5), std::string("\r\n\t\a\0", 5));
  EXPECT_EQ(Cursor(), std::make_pair(1, 6));
}

TEST_F(ScreenTest, BackgroundColourPerMode) {
  SetMode(ScreenMode::B);
  SetTextColour(15, 1);
  EXPECT_EQ(screen.palette[0], (Rgb6{0, 0, 42})) << "mode B shows the background as attribute 0";

  SetMode(ScreenMode::A);
  SetTextColour(15, 1);
  EXPECT_EQ(screen.palette[0], (Rgb6{0, 0, 0}));
  EXPECT_EQ(screen.background, 0) << "mode A has no background colour";
}

TEST_F(ScreenTest, TextPastColumn80GoesOnInTheNextRow) {
  Locate(4, 79);
  Print("abc", false);
  EXPECT_EQ(RowText(4, 79, 80), "ab");
  EXPECT_EQ(RowText(5, 1, 1), "c");
  EXPECT_EQ(Cursor(), std::make_pair(5, 2));
}

TEST_F(ScreenTest, TextEndingInColumn80TakesOnlyOneLineBreak) {
  Locate(4, 71);
  Print("0123456789", true);
  EXPECT_EQ(Cursor(), std::make_pair(5, 1));
  Print("", true);
  EXPECT_EQ(Cursor(), std::make_pair(6, 1)) << "the next line break moves again";

  Locate(8, 80);
  Print("z", false);
  EXPECT_EQ(Cursor(), std::make_pair(9, 1));
  Print("y", true);
  EXPECT_EQ(RowText(9, 1, 1), "y");
  EXPECT_EQ(Cursor(), std::make_pair(10, 1));
}

TEST_F(ScreenTest, HelpPageBlocksLeaveTheLastRowAlone) {
  SetTextColour(0, 7);
  Locate(1, 1);
  SetTextColour(7);
  Print(std::string(1920, '\xDB'), true);
  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(RowText(row), std::string(80, '\xDB')) << row;
    EXPECT_EQ(CellAt(row, 80).attribute, 0x77);
  }
  EXPECT_EQ(RowText(25), std::string(80, ' '));
  EXPECT_EQ(CellAt(25, 1).attribute, 0x07);
  EXPECT_EQ(Cursor(), std::make_pair(25, 1));
}

TEST_F(ScreenTest, LineBreakOnTheLastRowScrollsTheText) {
  Locate(1, 1);
  Print("first", true);
  Print("second", true);
  Locate(25, 1);
  Print("last", true);
  EXPECT_EQ(RowText(1, 1, 6), "second");
  EXPECT_EQ(RowText(24, 1, 4), "last");
  EXPECT_EQ(RowText(25), std::string(80, ' '));
  EXPECT_EQ(Cursor(), std::make_pair(25, 1));
}

TEST_F(ScreenTest, WrapOnTheLastRowScrolls) {
  Locate(25, 80);
  Print("ab", false);
  EXPECT_EQ(RowText(24, 80, 80), "a");
  EXPECT_EQ(RowText(25, 1, 1), "b");
  EXPECT_EQ(Cursor(), std::make_pair(25, 2));
}

TEST_F(ScreenTest, GraphicsScrollMovesPixelsUpOneCellRow) {
  const ScreenMode modes[] = {ScreenMode::A, ScreenMode::B};
  for (ScreenMode mode : modes) {
    SCOPED_TRACE(static_cast<int>(mode));
    SetMode(mode);
    const int h = CellHeight();
    const int bottom = ScreenHeight() - 1;
    PSet(3, h + 2, 9);
    PSet(20, bottom, 9);
    Locate(TextRows(), 1);
    Print("\xDB", true);
    EXPECT_EQ(Point(3, 2), 9);
    EXPECT_EQ(Point(20, bottom - h), 9);
    EXPECT_TRUE(CellShows(TextRows() - 1, 1, 0xDB, 15));
    EXPECT_EQ(Point(20, bottom), 0) << "the new last row is cleared";
    EXPECT_EQ(screen.pixels[kScreenWidth * (kMaxScreenHeight - 1)], 0);
  }
}

TEST_F(ScreenTest, TabBlanksUpToTheColumn) {
  Locate(5, 1);
  Print(std::string(80, 'x'), false);
  Locate(5, 10);
  PrintTab(20);
  EXPECT_EQ(RowText(5, 9, 21), "x          xx");
  EXPECT_EQ(Cursor(), std::make_pair(5, 20));
  PrintTab(20);
  EXPECT_EQ(Cursor(), std::make_pair(5, 20)) << "already there: nothing printed";
}

TEST_F(ScreenTest, TabBehindTheCursorBreaksTheLineFirst) {
  Locate(6, 1);
  Print(std::string(80, 'x'), false);
  Locate(5, 76);
  PrintUsing("## ", 30);
  ASSERT_EQ(CursorColumn(), 79);
  PrintTab(58);
  EXPECT_EQ(RowText(6, 1, 58), std::string(57, ' ') + "x");
  EXPECT_EQ(Cursor(), std::make_pair(6, 58));
}

TEST_F(ScreenTest, NumbersFillTheirPattern) {
  struct Case {
    const char* pattern;
    int value;
    const char* shown;
  };
  const Case cases[] = {
      {"## ", 5, " 5 "},   {"## ", 31, "31 "},     {"## ", 123, "%123 "}, {"##", -5, "-5"},
      {"##", -15, "%-15"}, {"x###y", 42, "x 42y"}, {"#", 0, "0"},
  };
  for (const Case& c : cases) {
    Locate(1, 1);
    Print(std::string(10, '.'), false);
    Locate(1, 1);
    PrintUsing(c.pattern, c.value);
    const std::string shown = c.shown;
    EXPECT_EQ(RowText(1, 1, shown.size()), shown) << c.pattern << " " << c.value;
    EXPECT_EQ(Cursor(), std::make_pair(1, 1 + static_cast<int>(shown.size())));
  }
}

TEST_F(ScreenTest, CursorPositionsOffTheGridTakeTheNearestCell) {
  SetMode(ScreenMode::A);
  Locate(40, 100);
  EXPECT_EQ(Cursor(), std::make_pair(30, 80));
  Locate(0, -3);
  EXPECT_EQ(Cursor(), std::make_pair(1, 1));
  Locate(3, 17);
  LocateRow(31);
  EXPECT_EQ(Cursor(), std::make_pair(30, 17));
}

TEST_F(ScreenTest, ChangesAreCounted) {
  uint64_t before = screen.changes;
  Print("a", false);
  EXPECT_GT(screen.changes, before);
  before = screen.changes;
  SetPalette(2, 3, 4, 5);
  EXPECT_GT(screen.changes, before);
  before = screen.changes;
  ClearScreen();
  EXPECT_GT(screen.changes, before);
}

}  // namespace
}  // namespace machine
