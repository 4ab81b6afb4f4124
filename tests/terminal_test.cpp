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

}  // namespace
