// SPDX-License-Identifier: GPL-2.0-or-later
// The shelf and the editor chosen by keys (--keys), through the headless runner: where
// the highlight stands after each key, what the monitor then shows, and what Enter and
// the function keys open.
#include <gtest/gtest.h>

#include "click_targets.h"
#include "relock_waits.h"
#include "runtime/access.h"
#include "screen_probe.h"
#include "session_fixture.h"
#include "spines/spinetable.h"
#include "video/screen.h"

namespace {

constexpr Rect kHelpFrame{8, 79, 34, 117};
constexpr Rect kCfgFrame{36, 79, 62, 117};
constexpr Rect kSignatureFrame{7, 418, 202, 449};
constexpr Rect kStarsFrame{431, 306, 458, 324};
constexpr int kHighlight = 14;
// Where the monitor names the highlighted place, and its command below.
constexpr int kLineX = 275, kNameY = 273, kCommandY = 304;

const Rect& Spine(int slot) {
  return SpineTable[static_cast<size_t>(slot)].spine;
}

// The ring two pixels wide just inside the area is all in the highlight's yellow.
bool Framed(const std::string& dump, const Rect& area) {
  for (int y = area.y1; y <= area.y2; ++y) {
    for (int x = area.x1; x <= area.x2; ++x) {
      const bool ring = x < area.x1 + 2 || x > area.x2 - 2 || y < area.y1 + 2 || y > area.y2 - 2;
      if (ring && probe::Pixel(dump, x, y) != kHighlight) return false;
    }
  }
  return true;
}

struct Move {
  std::string keys;
  Rect place;
  const char* name;  // what the monitor shows for it
};

class KeyNavTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    machine::UseKeys(true);
    // Two books of the letter G on the top shelf, an empty slot between the first two.
    PutFileBytes("QUIRDEX.ODF", ShelfImage({{4, "ALPHA"},
                                            {5, "C"},
                                            {6, "tmp"},
                                            {7, "true"},
                                            {12, "GAMMA"},
                                            {13, "C"},
                                            {14, "tmp"},
                                            {15, "echo gamma"},
                                            {20, "GOLF"},
                                            {140, "BETA"},
                                            {200, "DELTA"},
                                            {203, "ls --color=never -l"}}));
  }
  void TearDown() override {
    machine::UseKeys(false);
    SessionTest::TearDown();
  }

  // The screen after the keys, typed once the shelf stands.
  std::string After(const std::string& keys) {
    Run("wait 1\n" + keys + "wait 0.5\ndump after\n");
    return FileBytes("after");
  }

  void ExpectHighlighted(const Move& move) {
    SCOPED_TRACE(move.keys);
    const std::string dump = After(move.keys);
    EXPECT_TRUE(Framed(dump, move.place));
    EXPECT_TRUE(probe::ShowsMessage(dump, kLineX, kNameY, move.name));
  }
};

TEST_F(KeyNavTest, TheHighlightGoesWhereTheKeysSendIt) {
  const Move moves[] = {
      {"", Spine(1), "ALPHA"},
      {"key Left\n", Spine(1), "ALPHA"},                          // nothing before the first
      {"key Right\n", Spine(3), "GAMMA"},                         // over the slot with no name
      {"key Right\nkey Right\nkey Right\n", kHelpFrame, "HELP"},  // on from the top shelf's end
      {"key Down\n", kHelpFrame, "HELP"},                         // the nearest across
      {"key Down\nkey Down\n", Spine(35), "BETA"},
      {"key End\n", Spine(50), "DELTA"},
      {"key End\nkey Up\n", Spine(35), "BETA"},
      {"key End\nkey Home\n", Spine(1), "ALPHA"},
      {"key Tab\n", kHelpFrame, "HELP"},
      {"key Tab\nkey Tab\n", kCfgFrame, "CFG"},
      {"key Tab\nkey Tab\nkey Tab\n", kSignatureFrame, "Signature"},
      {"key Tab\nkey Tab\nkey Tab\nkey Tab\n", kStarsFrame, "Stars"},
      {"key Right\nkey Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\n", Spine(3),
       "GAMMA"},                                                     // back to the book
      {"key Tab\nkey Tab\nkey Tab\nkey Left\n", Spine(1), "ALPHA"},  // off the shelf: back
      {"key Esc\n", Spine(1), "ALPHA"},
      {"key Right\n" + WaitRelock(1) + "key x\nwait 1\n", Spine(1),
       "ALPHA"},  // anew after a relock
  };
  for (const Move& move : moves) {
    ExpectHighlighted(move);
    EXPECT_EQ(output_.find("restart"), std::string::npos) << output_;
  }
}

TEST_F(KeyNavTest, ALetterJumpsToTheNextBookThatBeginsWithIt) {
  const Move jumps[] = {
      {"type G\n", Spine(3), "GAMMA"},
      {"type GG\n", Spine(5), "GOLF"},                   // the same letter again: the next
      {"type GG\nwait 2\ntype G\n", Spine(3), "GAMMA"},  // and round to the first
      {"type GO\n", Spine(5), "GOLF"},                   // a prefix
      {"type GGA\n", Spine(5), "GOLF"},                  // no book begins GGA: it stays
      {"key Right\nkey Right\ntype GA\n", Spine(3), "GAMMA"},
      {"type G\nwait 1.5\ntype O\n", Spine(3), "GAMMA"},  // a second later O alone: no book
      {"type d\n", Spine(50), "DELTA"},
      {"type x\n", Spine(1), "ALPHA"},
  };
  for (const Move& jump : jumps) ExpectHighlighted(jump);
}

TEST_F(KeyNavTest, TheMonitorShowsTheBookAndItsCommandShortened) {
  std::string dump = After("");
  EXPECT_TRUE(probe::ShowsMessage(dump, kLineX, kNameY, "ALPHA"));
  EXPECT_TRUE(probe::ShowsMessage(dump, kLineX, kCommandY, "true"));
  EXPECT_FALSE(probe::ShowsMessage(dump, 275, 273, "Make Slection"));
  dump = After("key End\n");
  EXPECT_TRUE(probe::ShowsMessage(dump, kLineX, kCommandY, "ls --color=n~"));
  // The highlight leaves the spine as it was.
  EXPECT_FALSE(Framed(dump, Spine(1)));
  EXPECT_EQ(probe::Pixel(dump, Spine(1).x1, Spine(1).y1), 4);
}

TEST_F(KeyNavTest, EnterStartsTheHighlightedBook) {
  Run("wait 1\nkey Right\nkey Enter\nwait 1\n");
  EXPECT_NE(output_.find("command: QUIRDEX.BAT"), std::string::npos) << output_;
  EXPECT_NE(FileBytes("QUIRDEX.BAT").find("@echo gamma\r\n"), std::string::npos);
}

TEST_F(KeyNavTest, TheMouseStillStartsABook) {
  Run(std::string("wait 1\nkey Right\n") + kBook1 + "wait 1\n");
  EXPECT_NE(output_.find("command: QUIRDEX.BAT"), std::string::npos) << output_;
  EXPECT_NE(FileBytes("QUIRDEX.BAT").find("@true\r\n"), std::string::npos);
}

TEST_F(KeyNavTest, F1AndEnterOnHelpOpenTheHelpPage) {
  for (const char* keys : {"key F1\n", "key Tab\nkey Enter\n"}) {
    SCOPED_TRACE(keys);
    Run(std::string("wait 1\n") + keys + "wait 1\n");
    EXPECT_EQ(machine::screen.mode, machine::ScreenMode::C);
  }
}

// In the editor every slot can be chosen, the empty ones too.
// Every place a press reaches, reached by keys alone: the screen it opens, or the end of
// the session.
TEST_F(KeyNavTest, EveryPlaceIsReachedByKeys) {
  struct Way {
    const char* keys;
    machine::ScreenMode mode;  // where the session stands after them
    bool ended;                // the session is over
  };
  const Way ways[] = {
      {"key Tab\nkey Enter\n", machine::ScreenMode::C, false},                    // HELP
      {"key F2\n", machine::ScreenMode::A, false},                                // CFG
      {"key Tab\nkey Tab\nkey Tab\nkey Enter\n", machine::ScreenMode::B, false},  // signature
      {"key Tab\nkey Tab\nkey Tab\nkey Tab\nkey Enter\n", machine::ScreenMode::A, true},  // stars
      {"key F10\n", machine::ScreenMode::A, true},
      {"key F2\nwait 1\nkey F10\nwait 1\nkey F10\n", machine::ScreenMode::A, true},
      {"key F2\nwait 1\nkey Tab\nkey Tab\nkey Tab\nkey Enter\n", machine::ScreenMode::B,
       false},  // the signature from the editor
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.keys);
    Run(std::string("wait 1\n") + way.keys + "wait 1\n");
    EXPECT_EQ(machine::screen.mode, way.mode);
    EXPECT_EQ(output_.find("session over") != std::string::npos, way.ended) << output_;
  }
}

// Back at the shelf after a book, "HELP", "CFG" or the closing page, the frame stands where
// the user left: Enter opens the same book again.
TEST_F(KeyNavTest, TheFrameComesBackWhereItWasChosen) {
  std::string edit = "key F2\nwait 1\nkey Right\nkey Enter\n";
  for (const char* answer : {"ZED", "C", "tmp", "true"}) {
    edit += std::string("wait 2\ntype ") + answer + "\nkey Enter\n";
  }
  edit += "wait 1\nkey Esc\nwait 1\n";
  const Move returns[] = {
      {"key Right\nkey Enter\nwait 2\n", Spine(3), "GAMMA"},  // the batch file and back
      {"key Right\nkey Enter\nwait 2\nkey Right\nkey Enter\nwait 2\n", Spine(5), "GOLF"},
      {"key F1\nwait 1\nkey Esc\nwait 1\n", kHelpFrame, "HELP"},
      {"key F2\nwait 1\nkey Esc\nwait 1\n", kCfgFrame, "CFG"},
      {edit.c_str(), Spine(2), "ZED"},  // the book edited
      {"key Tab\nkey Tab\nkey Tab\nkey Enter\nwait 1\nkey Esc\nwait 1\n", kSignatureFrame,
       "Signature"},
  };
  for (const Move& back : returns) ExpectHighlighted(back);
}

TEST_F(KeyNavTest, EscLeavesTheClosingPageAndTheHelpPage) {
  for (const char* keys : {"key F1\n", "key Tab\nkey Tab\nkey Tab\nkey Enter\n"}) {
    SCOPED_TRACE(keys);
    Run(std::string("wait 1\n") + keys + "wait 1\nkey Esc\nwait 1\n");
    EXPECT_NE(output_.find("restart"), std::string::npos) << output_;
    EXPECT_EQ(machine::screen.mode, machine::ScreenMode::A);
  }
}

TEST_F(KeyNavTest, TheEditorChoosesItsSlotByKeys) {
  std::string script = "wait 1\nkey F2\nwait 1\nkey Right\nwait 0.5\ndump chosen\nkey Enter\n";
  for (const char* answer : {"ZED", "C", "tmp", "true"}) {
    script += std::string("wait 2\ntype ") + answer + "\nkey Enter\n";
  }
  Run(script + "wait 1\n");
  EXPECT_TRUE(Framed(FileBytes("chosen"), Spine(2)));
  EXPECT_TRUE(probe::ShowsMessage(FileBytes("chosen"), kLineX, kNameY, "Book 2"));
  EXPECT_TRUE(probe::ShowsMessage(FileBytes("chosen"), kLineX, kCommandY, "empty"));
  EXPECT_EQ(Record(FileBytes("QUIRDEX.ODF"), 8), "ZED");
  EXPECT_EQ(Record(FileBytes("QUIRDEX.ODF"), 11), "true");
}

TEST_F(KeyNavTest, F2AndEnterOnCfgOpenTheEditor) {
  for (const char* keys : {"key F2\n", "key Tab\nkey Tab\nkey Enter\n"}) {
    SCOPED_TRACE(keys);
    Run(std::string("wait 1\n") + keys + "wait 1\nkey F3\nwait 1\ndump code\n");
    EXPECT_TRUE(probe::ShowsMessage(FileBytes("code"), 269, 242,
                                    " NEW PASSWORD"));  // no old code to ask for
  }
}

TEST_F(KeyNavTest, TabInTheEditorReachesTheLightAndEscEndsTheEditor) {
  Run("wait 1\nkey F2\nwait 1\nkey Tab\nkey Tab\nwait 0.5\ndump light\nkey Esc\nwait 1\n");
  EXPECT_TRUE(Framed(FileBytes("light"), Rect{385, 342, 394, 353}));
  EXPECT_NE(output_.find("restart"), std::string::npos) << output_;
}

TEST_F(KeyNavTest, NoKeyButTheCodeOpensTheGate) {
  std::string image = FileBytes("QUIRDEX.ODF");
  PutFileBytes("QUIRDEX.ODF", image.replace(256, 3, std::string("\x01\x00Z", 3)));
  Run("wait 1\nkey Enter\nkey F1\nkey F2\nkey Tab\ntype AG\nwait 1\ndump gate\n");
  EXPECT_TRUE(probe::ShowsMessage(FileBytes("gate"), 269, 242, " Enter Access"));
  EXPECT_FALSE(Framed(FileBytes("gate"), Spine(1)));
}

// The editor's questions by keys: Esc gives a question up, four empty answers ask before
// they erase, a wrong old code says so. The book or the code stays as it was.
class KeyEditTest : public KeyNavTest {
 protected:
  // The editor opened on ALPHA, whose four questions get the answers typed.
  static std::string Answering(std::initializer_list<const char*> answers) {
    std::string script = "wait 1\nkey F2\nwait 1\nkey Enter\n";
    for (const char* answer : answers) script += std::string("wait 2\n") + answer;
    return script;
  }

  // Records 4 to 7 as the fixture wrote them.
  void ExpectAlphaKept() {
    const std::string shelf = FileBytes("QUIRDEX.ODF");
    int record = 4;
    for (const char* field : {"ALPHA", "C", "tmp", "true"})
      EXPECT_EQ(Record(shelf, record++), field);
  }
};

TEST_F(KeyEditTest, EscInAQuestionKeepsTheBookAndChoosesAgain) {
  const std::string given = "type X\nkey Esc\n";
  const std::initializer_list<const char*> questions[] = {
      {given.c_str()},
      {"type ZED\nkey Enter\n", given.c_str()},
      {"type ZED\nkey Enter\n", "key Enter\n", given.c_str()},
      {"type ZED\nkey Enter\n", "key Enter\n", "key Enter\n", given.c_str()},
      {"key Esc\n"},
  };
  for (const auto& answers : questions) {
    SCOPED_TRACE(answers.size());
    Run(Answering(answers) + "wait 1\ndump chosen\nkey Right\nwait 0.5\ndump moved\n");
    ExpectAlphaKept();
    // The editor stands as it did before the book was chosen, and its keys work.
    const std::string chosen = FileBytes("chosen");
    EXPECT_TRUE(probe::ShowsMessage(chosen, kLineX, kNameY, "ALPHA"));
    EXPECT_TRUE(Framed(chosen, Spine(1)));
    EXPECT_TRUE(Framed(FileBytes("moved"), Spine(2)));
    EXPECT_EQ(output_.find("restart"), std::string::npos) << output_;
  }
}

TEST_F(KeyEditTest, FourEmptyAnswersAskBeforeTheyErase) {
  const std::string empty = "key Enter\n";
  const std::string asked =
      Answering({empty.c_str(), empty.c_str(), empty.c_str(), empty.c_str()}) +
      "wait 1\ndump asked\n";
  Run(asked + "key Esc\nwait 1\n");
  EXPECT_TRUE(probe::ShowsMessage(FileBytes("asked"), 269, 242, " Erase"));
  EXPECT_TRUE(probe::ShowsMessage(FileBytes("asked"), 269, 273, " ALPHA?"));
  EXPECT_TRUE(probe::ShowsMessage(FileBytes("asked"), 269, 304, " Enter / Esc"));
  ExpectAlphaKept();
  Run(asked + "key Enter\nwait 1\n");
  EXPECT_EQ(Record(FileBytes("QUIRDEX.ODF"), 4), "");
  EXPECT_EQ(Record(FileBytes("QUIRDEX.ODF"), 7), "");
}

TEST_F(KeyEditTest, AnEmptySlotIsLeftEmptyUnasked) {
  Run("wait 1\nkey F2\nwait 1\nkey Right\nkey Enter\nwait 2\nkey Enter\nwait 2\nkey "
      "Enter\nwait 2\nkey Enter\nwait 2\nkey Enter\nwait 1\ndump after\n");
  EXPECT_FALSE(probe::ShowsMessage(FileBytes("after"), 269, 242, " Erase"));
  EXPECT_TRUE(probe::ShowsMessage(FileBytes("after"), kLineX, kNameY, "Book 2"));
}

TEST_F(KeyEditTest, AWrongOldCodeSaysSoAndKeepsTheCode) {
  std::string image = FileBytes("QUIRDEX.ODF");
  PutFileBytes("QUIRDEX.ODF", image.replace(256, 3, std::string("\x01\x00Z", 3)));
  Run("wait 1\ntype Z\nwait 1\nkey F2\nwait 1\nkey F3\nwait 1\ntype Q\nwait 1\ndump wrong\n"
      "wait 4\ndump after\nkey F3\nwait 1\ntype Z\nwait 1\ndump right\n");
  EXPECT_TRUE(probe::ShowsMessage(FileBytes("wrong"), 269, 242, " Not the code"));
  EXPECT_TRUE(probe::ShowsMessage(FileBytes("after"), kLineX, kNameY, "ALPHA"));
  EXPECT_TRUE(probe::ShowsMessage(FileBytes("right"), 269, 242, " NEW PASSWORD"));
  EXPECT_EQ(Record(FileBytes("QUIRDEX.ODF"), 3), "Z");
}

}  // namespace
