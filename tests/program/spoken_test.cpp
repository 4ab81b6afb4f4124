// SPDX-License-Identifier: GPL-2.0-or-later
// What --speak says, recorded in the process as the speaker would be handed it: the gate
// with and without a code, the books whole, the editor's keys, and a speaker that is missing.
#include <gtest/gtest.h>

#include <vector>

#include "relock_waits.h"
#include "runtime/access.h"
#include "runtime/speech.h"
#include "screen_probe.h"
#include "session_fixture.h"

namespace {

// The texts handed to the speaker, in order.
std::vector<std::string> said;

void Listen(const std::string& text) {
  said.push_back(text);
}

class SpokenTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    said.clear();
    machine::UseKeysAndSpeech(true, false);
    machine::UseSpeech("");
    machine::ListenToSpeech(Listen);
    PutFileBytes("QUIRDEX.ODF", ShelfImage({{4, "ALPHA"},
                                            {5, "C"},
                                            {6, "tmp"},
                                            {7, "true"},
                                            {12, "GAMMA"},
                                            {15, "ls --color=never -l"}}));
  }
  void TearDown() override {
    machine::ListenToSpeech(nullptr);
    machine::UseKeysAndSpeech(false, false);
    SessionTest::TearDown();
  }

  void SetCode(const std::string& code) {
    std::string image = FileBytes("QUIRDEX.ODF");
    PutFileBytes("QUIRDEX.ODF",
                 image.replace(256, 2 + code.size(),
                               std::string(1, static_cast<char>(code.size())) + '\0' + code));
  }

  static std::string Said() {
    std::string all;
    for (const std::string& text : said) all += text + "\n";
    return all;
  }
  static void ExpectSaid(const std::string& text) {
    EXPECT_NE(Said().find(text + "\n"), std::string::npos) << text << " not in:\n" << Said();
  }
};

TEST_F(SpokenTest, TheGateSaysLockedAndHowACodeIsTypedOnlyWhenThereIsOne) {
  SetCode("Z");
  Run("wait 1\ntype Z\nwait 1\n");
  ASSERT_EQ(said.size(), 2u) << Said();
  EXPECT_EQ(said[0],
            "locked, Enter Access, Code, Please, the code is one key; a character the keyboard "
            "lacks is Alt held and its number typed on the keypad");
  EXPECT_EQ(said[1], "Thank You  !, ALPHA, true");

  said.clear();
  SetCode("");
  Run("wait 1\n" + WaitRelock(1) + "key x\nwait 1\n");
  // No code: the shelf opens unasked, and the blank screen of the relock is no lock.
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said[0], "ALPHA, true");
  EXPECT_EQ(Said().find("locked"), std::string::npos) << Said();
  EXPECT_EQ(Said().find("Enter Access"), std::string::npos) << Said();
}

TEST_F(SpokenTest, ABookIsSaidWholeWhereTheMonitorCutsIt) {
  Run("wait 1\nkey Right\nwait 1\n");
  ExpectSaid("GAMMA, ls --color=never -l");
}

TEST_F(SpokenTest, TypingWithoutAMatchSaysSoAndTheMonitorShowsTheLetters) {
  Run("wait 1\ntype GZ\nwait 0.5\ndump typed\n");
  ExpectSaid("no book starting with GZ");
  EXPECT_TRUE(probe::ShowsMessage(FileBytes("typed"), 275, 242, "> GZ"));
  Run("wait 1\ntype GZ\nwait 0.5\nkey Right\nwait 0.5\ndump moved\n");
  EXPECT_TRUE(probe::Blank(FileBytes("moved"), 280, 240, 391, 271));
}

TEST_F(SpokenTest, TheEditorSaysWhatIsErasedGivenUpAndSet) {
  Run("wait 1\nkey F2\nwait 1\nkey Right\nkey Enter\nwait 2\ntype AB\nkey Backspace\nkey "
      "Esc\nwait 1\nkey F3\nwait 1\ntype Q\nkey Enter\nwait 1\n");
  ExpectSaid("erase B");
  ExpectSaid("cancelled, Configuration, Book 2, empty");
  ExpectSaid("star");
  EXPECT_NE(Said().find("code set"), std::string::npos) << Said();
  EXPECT_EQ(Said().find("Q"), std::string::npos) << Said();
}

TEST_F(SpokenTest, AMissingSpeakerIsShownOnTheMonitorOnce) {
  machine::ListenToSpeech(nullptr);
  machine::UseSpeech("/nonexistent/speaker");
  Run("wait 1\ndump missing\nwait 4\ndump after\n");
  EXPECT_TRUE(probe::ShowsMessage(FileBytes("missing"), 269, 242, " No voice:"));
  EXPECT_TRUE(probe::ShowsMessage(FileBytes("after"), 275, 273, "ALPHA"));
}

// A book's run, said: its start, what it prints, the line that holds a failure, and the
// return. Its command runs on the console in real time.
class SpokenRunTest : public SpokenTest {
 protected:
  void SetUp() override {
    SpokenTest::SetUp();
    PutFileBytes("QUIRDEX.ODF", ShelfImage({{4, "FAIL"},
                                            {7, "ls /nonexistent"},
                                            {8, "FLOOD"},
                                            {11, "seq 1 500"},
                                            {12, "HELLO"},
                                            {15, "echo hello; sleep 2"}}));
  }
  // The texts said after the one that holds the start, in order, one a line.
  static std::string SaidFrom(const std::string& start) {
    const std::string all = Said();
    const size_t at = all.find(start);
    return at == std::string::npos ? "" : all.substr(at);
  }
};

TEST_F(SpokenRunTest, AFailingBookSaysItsStartItsOutputItsEndAndTheReturn) {
  Run("wait 1\nkey Enter\nwait 3\nkey x\nwait 1\n");
  const std::string run = SaidFrom("Starting FAIL\n");
  const size_t output = run.find("ls: cannot access '/nonexistent': No such file or directory");
  const size_t held = run.find("Exit status 2 \u2014 press a key to return");
  const size_t back = run.find("Back at the shelf, FAIL, ls /nonexistent\n");
  EXPECT_NE(output, std::string::npos) << Said();
  EXPECT_NE(held, std::string::npos) << Said();
  EXPECT_NE(back, std::string::npos) << Said();
  EXPECT_LT(output, held);
  EXPECT_LT(held, back);
}

TEST_F(SpokenRunTest, AFloodIsSaidAsItsCountAndItsLastLine) {
  Run("wait 1\nkey Right\nkey Enter\nwait 3\nwait 1\n");
  const std::string run = SaidFrom("Starting FLOOD\n");
  EXPECT_NE(run.find(" lines, 500, Back at the shelf, FLOOD"), std::string::npos) << Said();
  EXPECT_EQ(run.find("250"), std::string::npos) << Said();
}

TEST_F(SpokenRunTest, CtrlShiftRReadsTheConsoleWhileTheCommandRuns) {
  Run("wait 1\nkey Right\nkey Right\nkey Enter\nwait 1\nkey Ctrl+Shift+R\nwait 3\nwait 1\n");
  const std::string run = SaidFrom("Starting HELLO\n");
  const size_t back = run.find("Back at the shelf, HELLO");
  ASSERT_NE(back, std::string::npos) << Said();
  // Read while it ran, and said again as it settled, before the return. The command runs
  // in real time: on a busy machine the settled line may come in one text with the return.
  const std::string during = run.substr(0, back);
  EXPECT_EQ(during.rfind("Starting HELLO\nhello\n", 0), 0u) << Said();
  size_t heard = 0;
  for (size_t at = during.find("hello"); at != std::string::npos;
       at = during.find("hello", at + 1)) {
    ++heard;
  }
  EXPECT_EQ(heard, 2u) << Said();
}

}  // namespace
