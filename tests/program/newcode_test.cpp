// SPDX-License-Identifier: GPL-2.0-or-later
// The access code change driven through the headless runner: the old code waited for,
// the new one read as asterisks and stored, codes no key can type refused.
#include "click_targets.h"
#include "input/mouse.h"
#include "screen_probe.h"
#include "session_fixture.h"

namespace {

const std::string kEnterEditor = std::string("wait 1\n") + kCfg + "wait 1\n";
constexpr char kLight[] = "click 390 345\nwait 1\n";
const std::string kStarsThenWait = std::string(kStars) + "wait 1\n";
// The last line of a script that ends the session.

class NewCodeTest : public SessionTest {
 protected:
  // The run ended through the stars with the whole script carried out.
  bool EndedByTheStars() const {
    return output_.find("session over\n") != std::string::npos &&
           output_.find("session over before") == std::string::npos;
  }
};

TEST_F(NewCodeTest, OneCharacterCodeTypedWithAltOpensTheGateOnItsOwnCaseOnly) {
  Run(kEnterEditor + std::string("dump editor\n") + kLight + "dump new\nkey Alt+65\nwait 0.5\n" +
      "dump typed\nkey Enter\nwait 1\ndump back\n" + kStarsThenWait + "type a\nwait 1\n" +
      kStarsThenWait + "key A\nwait 1\n" + kStars);
  EXPECT_EQ(Record(FileBytes("QUIRDEX.ODF"), 3), "A");
  // The empty old code let the change through without a key.
  EXPECT_TRUE(probe::ShowsMessage(FileBytes("new"), 269, 242, " NEW PASSWORD"));
  EXPECT_TRUE(probe::ShowsCells(FileBytes("typed"), 18, 44, "? *", 9));
  // The change is wiped and the editor's header is up again.
  const std::string editor = FileBytes("editor"), back = FileBytes("back");
  for (int y = 240; y <= 319; ++y) {
    for (int x = 271; x <= 399; ++x)
      ASSERT_EQ(probe::Pixel(back, x, y), probe::Pixel(editor, x, y));
  }
  EXPECT_TRUE(EndedByTheStars()) << output_;
}

TEST_F(NewCodeTest, OldCodeIsWaitedForAndEnterAloneStoresTheEmptyCode) {
  PutFileBytes("QUIRDEX.ODF", ShelfImage({{3, "A"}}));
  Run("key A\n" + std::string(kEnterEditor) + kLight + "type a\nkey F1\nwait 1\ndump old\n" +
      "key A\nwait 1\ndump new\nkey Enter\nwait 1\n" + kStarsThenWait + kStars);
  const std::string old = FileBytes("old");
  EXPECT_TRUE(probe::ShowsMessage(old, 269, 242, " OLD PASSWORD"));
  EXPECT_TRUE(probe::Blank(old, 272, 272, 391, 319));  // the keys typed are not shown
  EXPECT_TRUE(probe::ShowsMessage(FileBytes("new"), 269, 242, " NEW PASSWORD"));
  const std::string file = FileBytes("QUIRDEX.ODF");
  EXPECT_EQ(file.substr(256, 2), std::string(2, '\0'));
  // After the restart the gate opens without a key.
  EXPECT_TRUE(EndedByTheStars()) << output_;
}

TEST_F(NewCodeTest, CodeOfSeveralKeysIsRefusedAndAskedForAgain) {
  PutFileBytes("QUIRDEX.ODF", ShelfImage({{3, ""}}));
  Run(kEnterEditor + std::string(kLight) + "type AB\nkey Enter\nwait 0.5\ndump refused\n" +
      "key Alt+66\nkey Enter\nwait 1\n");
  const std::string refused = FileBytes("refused");
  EXPECT_TRUE(probe::ShowsMessage(refused, 269, 304, " One key only"));
  EXPECT_TRUE(probe::Blank(refused, 344, 272, 391, 287));  // the refused asterisks
  EXPECT_EQ(Record(FileBytes("QUIRDEX.ODF"), 3), "B");
}

// The asterisks of a refused code that ran past the window's edge go too: the frame under
// them shows again.
TEST_F(NewCodeTest, RefusedCodeIsWipedWholeOverTheFrameToo) {
  Run(kEnterEditor + std::string(kLight) + "wait 1\ndump before\ntype ABCDEFGHIJ\nkey Enter\n" +
      "wait 0.5\ndump refused\n");
  const std::string before = FileBytes("before"), refused = FileBytes("refused");
  ASSERT_EQ(refused.size(), 640u * 480);
  EXPECT_TRUE(probe::Blank(refused, 344, 272, 391, 287));
  for (int y = 272; y < 288; ++y) {
    for (int x = 392; x < 640; ++x) {
      ASSERT_EQ(probe::Pixel(refused, x, y), probe::Pixel(before, x, y)) << x << ", " << y;
    }
  }
}

}  // namespace
