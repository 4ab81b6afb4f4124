// SPDX-License-Identifier: GPL-2.0-or-later
// The console's emulator as the text mode shows it: bytes fed in, cells read back.
#include "platform/console/terminal.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/screen.h"

namespace {

using platform::screen;
using platform::console::Feed;

class TerminalTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::ResetScreen();
    Feed(
        "\x1b"
        "c");
  }
  // The characters of a row's first n cells.
  static std::string Row(int row, int n = platform::kTextColumns) {
    std::string text;
    for (int column = 0; column < n; ++column) {
      text += static_cast<char>(screen.cells[row * platform::kTextColumns + column].character);
    }
    return text;
  }
};

TEST_F(TerminalTest, DecLineDrawingShowsEveryGlyph) {
  Feed("\x1b(0`abcdefghijklmnopqrstuvwxyz{|}~\x1b(B");
  // ◆ ▒ HT FF CR LF ° ± NL VT ┘ ┐ ┌ └ ┼ the four scan lines ├ ┤ ┴ ┬ │ ≤ ≥ π ≠ £ ·
  EXPECT_EQ(Row(0, 31),
            "\x04\xB1HFCL\xF8\xF1NV\xD9\xBF\xDA\xC0\xC5\xDF\xC4\xC4\xC4_\xC3\xB4\xC1\xC2\xB3"
            "\xF3\xF2\xE3!\x9C\xFA");
}

TEST_F(TerminalTest, CursorRestoreBringsBackItsCharacterSets) {
  Feed(
      "\x1b(0\x1b"
      "7\x1b(B\x1b"
      "8qqqq\x1b(B");
  EXPECT_EQ(Row(0, 4), "\xC4\xC4\xC4\xC4");
  // Shifted out to G1 at the save, shifted in after it.
  Feed(
      "\r\n\x1b)0\x0e\x1b"
      "7\x0f\x1b"
      "8x\x0f");
  EXPECT_EQ(Row(1, 1), "\xB3");
}

TEST_F(TerminalTest, ARegionOfOneLineIsIgnored) {
  for (const char* region : {"\x1b[0;1r", "\x1b[5;5r", "\x1b[9;3r"}) {
    SCOPED_TRACE(region + 1);
    Feed("\x1b[r\x1b[2J\x1b[H");
    // Cut in two, as output may come.
    const std::string whole = region;
    Feed(whole.substr(0, 4));
    Feed(whole.substr(4));
    for (int line = 1; line <= 30; ++line) Feed(std::to_string(line) + "\r\n");
    EXPECT_EQ(Row(0, 2), "7 ");
    EXPECT_EQ(Row(23, 2), "30");
  }
}

TEST_F(TerminalTest, TheColumnSwitchClearsTheScreen) {
  for (const char* mode : {"\x1b[?3h", "\x1b[?3l", "\x1b[?7;3l"}) {
    SCOPED_TRACE(mode + 1);
    Feed("\x1b[3;20rjunk\r\nmore");
    Feed(mode);
    Feed("x");
    EXPECT_EQ(Row(0, 5), "x    ");
    EXPECT_EQ(Row(1, 4), "    ");
    // The region is the whole screen again: the last line scrolls.
    Feed("\x1b[25;1Hy\r\n");
    EXPECT_EQ(Row(23, 1), "y");
  }
}

TEST_F(TerminalTest, ReverseVideoSwapsEveryCellsColours) {
  Feed("\x1b[44mx\x1b[0m");
  Feed("\x1b[?5h");
  EXPECT_EQ(screen.cells[0].attribute, 0x71);
  EXPECT_EQ(screen.cells[1].attribute, 0x70);
  Feed("\x1b[?5l");
  EXPECT_EQ(screen.cells[0].attribute, 0x17);
  EXPECT_EQ(screen.cells[1].attribute, 0x07);
}

}  // namespace
