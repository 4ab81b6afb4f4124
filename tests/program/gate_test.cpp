// SPDX-License-Identifier: GPL-2.0-or-later
// The program start, the access gate and the relock, driven through the headless runner.
#include "click_targets.h"
#include "control/tomerack.h"
#include "input/mouse.h"
#include "picture/shelf.h"
#include "relock_waits.h"
#include "runtime/program.h"
#include "runtime/session.h"
#include "session_fixture.h"
#include "sim/clock.h"
#include "time/timer.h"

namespace {

class GateTest : public SessionTest {};

TEST_F(GateTest, FirstStartCreatesTheShelfFileAndOpensAtOnce) {
  EXPECT_EQ(Run(std::string("wait 1\n") + kStars), 0);
  const std::string file = FileBytes("QUIRDEX.ODF");
  std::string dir = dir_.string().substr(1);
  std::replace(dir.begin(), dir.end(), '/', '\\');
  EXPECT_EQ(Record(file, 1), "C");
  EXPECT_EQ(Record(file, 2), "\\" + dir);
  EXPECT_EQ(file.size(), 128 + 2 + 1 + dir.size());
  EXPECT_NE(output_.find("session over"), std::string::npos) << output_;
}

TEST_F(GateTest, OneLetterCodeOpensOnItsOwnCaseOnly) {
  PutFileBytes("QUIRDEX.ODF", ShelfImage({{3, "A"}}));
  Run(std::string("type abcA\nwait 1\n") + kStars);
  EXPECT_NE(output_.find("session over"), std::string::npos) << output_;

  Run(std::string("type abc\nkey Left\nwait 1\n") + kStars + "wait 1\n");
  EXPECT_NE(output_.find("script over"), std::string::npos) << output_;
  EXPECT_FALSE(machine::mouse.visible);
}

TEST_F(GateTest, PressAtTheGateDoesNotActOnceTheCodeIsTyped) {
  PutFileBytes("QUIRDEX.ODF", ShelfImage({{3, "A"}}));
  Run(std::string(kStars) + "wait 1\nkey A\nwait 1\n");
  EXPECT_NE(output_.find("script over"), std::string::npos) << output_;
  EXPECT_TRUE(machine::mouse.visible);
}

TEST_F(GateTest, RelockBlanksTheScreenAndAKeyBringsBackTheGate) {
  PutFileBytes("QUIRDEX.ODF", ShelfImage({{3, "A"}}));
  Run("dump gate\nkey A\nclick 600 100\n" + WaitRelock(-1) + "dump shelf\nwait 1\ndump blank\n");
  EXPECT_FALSE(machine::mouse.visible);
  const std::string blank(640 * 480, '\0');
  EXPECT_TRUE(FileBytes("blank") == blank);
  EXPECT_TRUE(FileBytes("shelf") != blank);

  Run("dump gate\nkey A\n" + WaitRelock(1) + "key x\nwait 1\ndump again\nkey A\nwait 1\n" +
      std::string(kStars));
  EXPECT_TRUE(ComparableDump(FileBytes("again")) == ComparableDump(FileBytes("gate")));
  EXPECT_NE(output_.find("session over"), std::string::npos) << output_;
}

TEST_F(GateTest, BlankScreenLeftPastTheNextPeriodNeedsASecondKey) {
  Run(WaitRelock(1) + "wait 200\nkey x\nwait 1\ndump first\nkey y\nwait 1\ndump second\n");
  EXPECT_TRUE(FileBytes("first") == std::string(640 * 480, '\0'));
  EXPECT_TRUE(FileBytes("second") != std::string(640 * 480, '\0'));
}

TEST_F(GateTest, ManyRelocksLeaveTheStateOfTheFirstGateStart) {
  PutFileBytes("QUIRDEX.ODF", ShelfImage({{3, "A"}, {4, "EDITOR"}}));
  std::string script = "dump gate\n";
  for (int i = 0; i < 200; ++i) script += WaitRelock(1) + "key x\n";
  script += "wait 1\ndump last\n";
  const size_t before = OpenDescriptors();
  Run(script);
  EXPECT_EQ(OpenDescriptors(), before);
  EXPECT_TRUE(ComparableDump(FileBytes("last")) == ComparableDump(FileBytes("gate")));
}

TEST_F(GateTest, RelockWhileTheShelfFileIsOpenClosesIt) {
  PutFileBytes("QUIRDEX.ODF", ShelfImage({{4, "EDITOR"}}));
  const machine::Session session;
  sim::ResetClock();
  machine::SetMode(machine::ScreenMode::A);
  machine::SetTextColour(6);
  machine::TimerEnable();
  machine::TimerArm(kRelockSeconds, RELOCK);
  sim::Advance(200);
  const size_t before = OpenDescriptors();
  EXPECT_THROW(BOOKTITLES(), machine::TimerEvent);
  EXPECT_EQ(OpenDescriptors(), before);
}

}  // namespace
