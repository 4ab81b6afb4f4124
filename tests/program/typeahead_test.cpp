// SPDX-License-Identifier: GPL-2.0-or-later
// Keys count only where something reads them: what is typed at the open shelf, which
// reads no key, never acts later, at the relock, the gate, the pages, the editor or the
// interpreter after the program ends.
#include <filesystem>

#include "click_targets.h"
#include "input/mouse.h"
#include "relock_waits.h"
#include "screen_probe.h"
#include "session_fixture.h"

namespace {

constexpr char kOpenShelf[] = "key A\nwait 1\n";
constexpr char kLight[] = "click 390 348\n";

class TypeAheadTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    PutFileBytes("QUIRDEX.ODF", ShelfImage({{3, "A"}, {4, "KEEP"}}));
  }
};

TEST_F(TypeAheadTest, KeysLeftAtTheShelfAreNoCommandLineWhenTheStarsEnd) {
  Run(std::string(kOpenShelf) + "type touch pwned\nkey Enter\nwait 1\n" + kStars);
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  EXPECT_EQ(output_.find("command:"), std::string::npos) << output_;
  EXPECT_NE(output_.find(" keys \n"), std::string::npos) << output_;
  EXPECT_NE(output_.find("session over"), std::string::npos) << output_;
}

// With code A, "xA" typed at the shelf would leave the blank screen on x and open the gate
// on A: the relock would not lock.
TEST_F(TypeAheadTest, KeysTypedAheadNeitherLeaveTheBlankScreenNorOpenTheGate) {
  Run(std::string(kOpenShelf) + "type xA\n" + WaitRelock(1) +
      "dump blank\nkey y\nwait 1\ndump gate\n" + kStars + "wait 1\n");
  EXPECT_EQ(FileBytes("blank"), std::string(640 * 480, '\0'));
  EXPECT_TRUE(probe::ShowsMessage(FileBytes("gate"), 269, 242, " Enter Access"));
  EXPECT_FALSE(machine::mouse.visible);
  EXPECT_NE(output_.find("script over"), std::string::npos) << output_;
}

TEST_F(TypeAheadTest, KeysTypedAtTheShelfAreNotTheEditorsFirstAnswer) {
  std::string script =
      std::string(kOpenShelf) + "type hello\n" + kCfg + "wait 1\ntype zz\n" + kBook1;
  for (int answer = 0; answer < 4; ++answer) script += "wait 2\nkey Enter\n";
  Run(script + "wait 1\n");
  const std::string file = FileBytes("QUIRDEX.ODF");
  for (int record = 4; record <= 7; ++record) EXPECT_EQ(Record(file, record), "") << record;
}

TEST_F(TypeAheadTest, CodeTypedAheadInTheEditorIsNoTryOfTheOldOne) {
  Run(std::string(kOpenShelf) + kCfg + "wait 1\ntype A\n" + kLight + "wait 2\ndump old\n");
  EXPECT_TRUE(probe::ShowsMessage(FileBytes("old"), 269, 242, " OLD PASSWORD"));
}

TEST_F(TypeAheadTest, EscTypedAtTheShelfDoesNotCloseTheNextPage) {
  for (const char* page : {kHelp, kSignature}) {
    SCOPED_TRACE(page);
    Run(std::string(kOpenShelf) + "key Esc\n" + page + "wait 2\n");
    EXPECT_EQ(output_.find("restart"), std::string::npos) << output_;
    EXPECT_NE(output_.find("script over"), std::string::npos) << output_;
  }
}

}  // namespace
