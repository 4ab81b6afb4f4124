// SPDX-License-Identifier: GPL-2.0-or-later
// Runs on Windows too.
#include "panels/lcp.h"

#include "text_screen_fixture.h"

namespace {

class LcpTest : public TextScreenTest {};

TEST_F(LcpTest, PrintsAtTheCellInTheColourAndBreaksTheLine) {
  LCP(3, 10, 12, "Hello");
  EXPECT_EQ(Text(3, 10, 5), "Hello");
  for (int column = 10; column < 15; ++column) EXPECT_EQ(Foreground(3, column), 12);
  EXPECT_EQ(machine::screen.row, 4);
  EXPECT_EQ(machine::screen.column, 1);
}

TEST_F(LcpTest, ColourStaysForTheNextText) {
  LCP(1, 1, 9, "a");
  machine::Print("b", false);
  EXPECT_EQ(Foreground(2, 1), 9);
  EXPECT_EQ(machine::screen.foreground, 9);
}

TEST_F(LcpTest, SetsOnlyTheForegroundOnTheTextScreen) {
  machine::SetTextColour(7, 1);
  LCP(5, 5, 14, "x");
  EXPECT_EQ(Cell(5, 5).attribute, 0x1E);
}

TEST_F(LcpTest, EmptyTextOnlyMovesTheCursor) {
  Fill('.');
  LCP(7, 30, 3, "");
  EXPECT_EQ(Text(7, 1, 80), std::string(80, '.'));
  EXPECT_EQ(machine::screen.row, 8);
  EXPECT_EQ(machine::screen.column, 1);
}

TEST_F(LcpTest, TextPastColumn80GoesOnAtColumn1) {
  LCP(2, 78, 7, "abcde");
  EXPECT_EQ(Text(2, 78, 5), "abcde");
  EXPECT_EQ(machine::screen.row, 4);
}

}  // namespace
