// SPDX-License-Identifier: GPL-2.0-or-later
// The closing page: blue, its lines, the running clock and Esc as the only way back.
#include "click_targets.h"
#include "relock_waits.h"
#include "screen_probe.h"
#include "session_fixture.h"
#include "video/screen.h"

namespace {

const std::string kOpenClosing = std::string("wait 1\n") + kSignature + "wait 1\n";
constexpr int kWidth = 640;

class ClosingScreenTest : public SessionTest {
 protected:
  // The cells of mode B (8 x 14) from (row, column) show the text in the colour.
  static bool ShowsText(const std::string& dump, int row, int column, const std::string& text,
                        int colour) {
    for (size_t i = 0; i < text.size(); ++i) {
      const int x0 = (column - 1 + static_cast<int>(i)) * 8, y0 = (row - 1) * 14;
      for (int r = 0; r < 14; ++r) {
        for (int c = 0; c < 8; ++c) {
          const bool ink = machine::kGlyphs8x14[static_cast<uint8_t>(text[i])][r] & (0x80 >> c);
          if (probe::Pixel(dump, x0 + c, y0 + r) != (ink ? colour : 0)) return false;
        }
      }
    }
    return true;
  }
  static std::string Row(const std::string& dump, int row) {
    return dump.substr(static_cast<size_t>((row - 1) * 14) * kWidth, 14 * kWidth);
  }
};

TEST_F(ClosingScreenTest, ThanksStandOnBlue) {
  Run(std::string(kOpenClosing) + "dump page\n");
  const std::string page = FileBytes("page");
  ASSERT_EQ(page.size(), 640u * 350);
  EXPECT_EQ(machine::screen.mode, machine::ScreenMode::B);
  EXPECT_EQ(machine::screen.palette[0], (machine::Rgb6{0, 0, 42}));
  EXPECT_TRUE(ShowsText(page, 2, 20, "Thank You Very Much!", 7));
  EXPECT_TRUE(
      ShowsText(page, 3, 1, "I'f you like my program or have any suggestion on changes", 7));
  EXPECT_TRUE(ShowsText(page, 12, 1, "Hit Esc Key to return to TomeRack", 7));
}

TEST_F(ClosingScreenTest, ClockRunsOnRow21) {
  Run(std::string(kOpenClosing) + "dump first\nwait 1\ndump second\n");
  EXPECT_TRUE(Row(FileBytes("first"), 21) != Row(FileBytes("second"), 21));
  EXPECT_TRUE(Row(FileBytes("first"), 2) == Row(FileBytes("second"), 2));
}

TEST_F(ClosingScreenTest, OnlyEscRestarts) {
  Run(std::string(kOpenClosing) + "key Enter\ntype q\nkey F5\n" + kStars + "wait 1\n");
  EXPECT_EQ(output_.find("restart"), std::string::npos) << output_;
  EXPECT_EQ(machine::screen.mode, machine::ScreenMode::B);

  Run(std::string(kOpenClosing) + "key Esc\nwait 1\n");
  EXPECT_NE(output_.find("restart\nrun starts"), std::string::npos) << output_;
  EXPECT_EQ(machine::screen.mode, machine::ScreenMode::A);
}

TEST_F(ClosingScreenTest, RelockLeavesItPlainBlueThenBringsTheGate) {
  Run(std::string(kOpenClosing) + WaitRelock() + "dump blank\nkey x\nwait 1\n");
  EXPECT_TRUE(FileBytes("blank") == std::string(640 * 350, '\0'));
  EXPECT_EQ(output_.find("restart"), std::string::npos) << output_;
  EXPECT_EQ(machine::screen.mode, machine::ScreenMode::A);
}

}  // namespace
