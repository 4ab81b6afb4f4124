// SPDX-License-Identifier: GPL-2.0-or-later
// The help page: its cells, its only way out, and the relock that can take it over.
#include "click_targets.h"
#include "relock_waits.h"
#include "session_fixture.h"
#include "video/screen.h"

namespace {

const std::string kOpenHelp = std::string("wait 1\n") + kHelp + "wait 1\n";

class HelpScreenTest : public SessionTest {
 protected:
  // The cell at (row, column) of a text mode dump.
  static machine::TextCell Cell(const std::string& dump, int row, int column) {
    const size_t at = 2 * static_cast<size_t>((row - 1) * 80 + column - 1);
    return {static_cast<uint8_t>(dump.at(at)), static_cast<uint8_t>(dump.at(at + 1))};
  }
  static void ExpectText(const std::string& dump, int row, int column, const std::string& text,
                         uint8_t attribute) {
    for (size_t i = 0; i < text.size(); ++i) {
      const machine::TextCell cell = Cell(dump, row, column + static_cast<int>(i));
      EXPECT_EQ(cell.character, static_cast<uint8_t>(text[i])) << row << "," << column + i;
      EXPECT_EQ(cell.attribute, attribute) << row << "," << column + i;
    }
  }
};

TEST_F(HelpScreenTest, PageStandsOnGreyWithBlinkingHeadings) {
  Run(std::string(kOpenHelp) + "dump help\n");
  const std::string dump = FileBytes("help");
  ASSERT_EQ(dump.size(), 80u * 25 * 2);
  // Black on light grey is 0x70; blinking adds 0x80 to yellow (14) or red (4).
  ExpectText(dump, 2, 38, "HELP", 0xFE);
  ExpectText(dump, 4, 5, "Use your mouse to point and shoot.", 0x70);
  ExpectText(dump, 16, 5, "IMPORTANT !!!!", 0xF4);
  ExpectText(dump, 23, 30, "Press [ Esc Key ] To End", 0x70);
  ExpectText(dump, 1, 1, std::string(80, '\xDB'), 0x77);
  ExpectText(dump, 24, 80, "\xDB", 0x77);
  // Row 25 stays as the mode set cleared it.
  ExpectText(dump, 25, 1, std::string(80, ' '), 0x07);
}

TEST_F(HelpScreenTest, OnlyEscRestarts) {
  Run(std::string(kOpenHelp) + "dump before\ntype x\nkey Enter\nkey Left\nkey F1\n" + kHelp +
      "wait 1\ndump after\n");
  EXPECT_EQ(output_.find("restart"), std::string::npos) << output_;
  EXPECT_TRUE(FileBytes("before") == FileBytes("after"));

  Run(std::string(kOpenHelp) + "key Esc\nwait 1\n");
  EXPECT_NE(output_.find("restart\nrun starts"), std::string::npos) << output_;
  EXPECT_EQ(machine::screen.mode, machine::ScreenMode::A);
}

TEST_F(HelpScreenTest, RelockTakesThePageOver) {
  Run(std::string(kOpenHelp) + WaitRelock() + "dump blank\nkey x\nwait 1\n");
  std::string blank;
  for (int cell = 0; cell < 80 * 25; ++cell) blank += std::string("\x20\x00", 2);
  EXPECT_TRUE(FileBytes("blank") == blank);
  EXPECT_EQ(output_.find("restart"), std::string::npos) << output_;
  EXPECT_EQ(machine::screen.mode, machine::ScreenMode::A);
}

}  // namespace
