// SPDX-License-Identifier: GPL-2.0-or-later
// The configuration editor driven through the headless runner: the slot's four records,
// the name on the spine, the answers as typed, refusals and the relock.
#include <array>

#include "click_targets.h"
#include "input/mouse.h"
#include "relock_waits.h"
#include "screen_probe.h"
#include "session_fixture.h"
#include "spines/spinetable.h"
#include "video/screen.h"

namespace {

const std::string kEnterEditor = std::string("wait 1\n") + kCfg + "wait 1\n";

// One question answered once its caption is up; an empty text is Enter alone.
std::string Answer(const std::string& text) {
  return "wait 2\n" + (text.empty() ? "" : "type " + text + "\n") + "key Enter\n";
}

// The image with the records written as a write leaves them: the length and the text,
// the rest of each record as it was.
std::string WithRecords(std::string image,
                        std::initializer_list<std::pair<int, std::string>> records) {
  for (const auto& [r, text] : records) {
    const size_t at = static_cast<size_t>(r - 1) * 128;
    image[at] = static_cast<char>(text.size());
    image[at + 1] = 0;
    image.replace(at + 2, text.size(), text);
  }
  return image;
}

// The file from record 3 on: records 1 and 2 are written anew at every start.
std::string FromRecord3(const std::string& file) {
  return file.substr(std::min<size_t>(file.size(), 256));
}

// The monitor window's lines 16 to 20.
bool SameMonitor(const std::string& a, const std::string& b) {
  for (int y = 240; y <= 319; ++y) {
    for (int x = 271; x <= 399; ++x) {
      if (probe::Pixel(a, x, y) != probe::Pixel(b, x, y)) return false;
    }
  }
  return true;
}

class ConfigEditTest : public SessionTest {
 protected:
  const std::string image_ = ShelfImage({{4, "OLD"},
                                         {5, "A"},
                                         {6, "OLD\\DIRECTORY"},
                                         {7, "OLD.EXE"},
                                         {8, "NEXT"},
                                         {11, "NEXT.EXE"},
                                         {367, "LAST"}});
};

TEST_F(ConfigEditTest, EditedSlotGetsItsFourRecordsAndItsNameDrawnOverTheOld) {
  PutFileBytes("QUIRDEX.ODF", image_);
  Run(kEnterEditor + std::string("dump before\n") + kBook1 + Answer("NEW") + Answer("D") +
      Answer("GAMES\\X") + Answer("PLAY.EXE /Q") + "wait 1\ndump edited\nshot editor.png\n" +
      kStars + "wait 1\ndump fresh\n");

  EXPECT_EQ(FromRecord3(FileBytes("QUIRDEX.ODF")),
            FromRecord3(
                WithRecords(image_, {{4, "NEW"}, {5, "D"}, {6, "GAMES\\X"}, {7, "PLAY.EXE /Q"}})));
  EXPECT_NE(output_.find("restart"), std::string::npos) << output_;

  // Until the rebuild the spine shows both names; after it, the new one alone.
  const std::string before = FileBytes("before"), edited = FileBytes("edited"),
                    fresh = FileBytes("fresh");
  const Rect spine = SpineTable[1].spine;
  int newInk = 0, oldInk = 0;
  for (int y = spine.y1; y <= spine.y2; ++y) {
    for (int x = spine.x1; x <= spine.x2; ++x) {
      const bool ink = probe::Pixel(before, x, y) == 0 || probe::Pixel(fresh, x, y) == 0;
      ASSERT_EQ(probe::Pixel(edited, x, y), ink ? 0 : probe::Pixel(before, x, y)) << x << "," << y;
      newInk +=
          probe::Pixel(fresh, x, y) != probe::Pixel(before, x, y) && probe::Pixel(fresh, x, y) == 0;
      oldInk += probe::Pixel(before, x, y) != probe::Pixel(fresh, x, y) &&
                probe::Pixel(before, x, y) == 0;
    }
  }
  EXPECT_GT(newInk, 0);
  EXPECT_GT(oldInk, 0);
  // The questions are wiped and the header is up again.
  EXPECT_TRUE(SameMonitor(edited, before));
}

TEST_F(ConfigEditTest, AnswersAreStoredAsLcpiReadsThem) {
  Run(kEnterEditor + std::string(kBook1) + Answer("   EDIT  ") + Answer("\"C, D\"") + Answer("") +
      "key X\nwait 2\ntype YZ\nkey Enter\nwait 1\n");
  const std::string file = FileBytes("QUIRDEX.ODF");
  EXPECT_EQ(Record(file, 4), "EDIT");
  EXPECT_EQ(Record(file, 5), "C, D");
  EXPECT_EQ(Record(file, 6), "");
  // The key pressed during the pause after the caption begins the answer.
  EXPECT_EQ(Record(file, 7), "XYZ");
}

TEST_F(ConfigEditTest, CommaBringsRedoFromStartBelowTheWindowUntilTheRebuild) {
  Run(kEnterEditor + std::string(kBook1) + Answer("A,B") + "wait 1\ndump redo\n" + Answer("C") +
      Answer("") + Answer("") + Answer("") + "wait 1\ndump stored\n");
  EXPECT_EQ(Record(FileBytes("QUIRDEX.ODF"), 4), "C");
  const std::string redo = FileBytes("redo"), stored = FileBytes("stored");
  EXPECT_TRUE(probe::ShowsCells(redo, 21, 1, "Redo from start", 9));
  EXPECT_TRUE(probe::ShowsCells(redo, 22, 1, "? ", 9));
  // Column 1 lies under the shelf's left edge, which the next CORNERFIX draws again.
  EXPECT_TRUE(probe::ShowsCells(stored, 21, 2, "edo from start", 9));
  EXPECT_TRUE(probe::ShowsCells(stored, 22, 2, " C", 9));
}

TEST_F(ConfigEditTest, TooLongAnswerIsAskedAgainAndNothingIsStoredUntilAllFit) {
  PutFileBytes("QUIRDEX.ODF", image_);
  const std::string questions = kEnterEditor + std::string(kBook1) + Answer("N") + Answer("D") +
                                Answer("X") + Answer(std::string(127, 'a')) +
                                "wait 0.5\ndump refused\n";
  Run(questions);
  EXPECT_NE(output_.find("script over"), std::string::npos) << output_;
  EXPECT_EQ(FromRecord3(FileBytes("QUIRDEX.ODF")), FromRecord3(image_));
  const std::string refused = FileBytes("refused");
  EXPECT_TRUE(probe::ShowsMessage(refused, 269, 288, "Max 126 chars"));
  EXPECT_TRUE(probe::Blank(refused, 272, 304, 367, 319));  // the refused line, in the window

  Run(questions + Answer(std::string(126, 'b')) + "wait 1\ndump stored\n");
  const std::string file = FileBytes("QUIRDEX.ODF");
  EXPECT_EQ(Record(file, 4), "N");
  EXPECT_EQ(Record(file, 7), std::string(126, 'b'));
  EXPECT_TRUE(probe::Blank(FileBytes("stored"), 272, 288, 391, 303));
}

// A refused answer is wiped whole: its tail, which wrapped out of the window onto rows 21
// and 22, goes with it, and the picture under it shows again.
TEST_F(ConfigEditTest, RefusedAnswerIsWipedWholeBelowTheWindowToo) {
  PutFileBytes("QUIRDEX.ODF", image_);
  Run(kEnterEditor + std::string(kBook1) + Answer("N") + Answer("D") + Answer("X") +
      "wait 2\ndump before\ntype " + std::string(200, 'a') + "\nkey Enter\nwait 0.5\n" +
      "dump refused\n");
  const std::string before = FileBytes("before"), refused = FileBytes("refused");
  ASSERT_EQ(refused.size(), 640u * 480);
  EXPECT_TRUE(probe::Blank(refused, 272, 304, 367, 319));
  for (int y = 304; y < 400; ++y) {
    for (int x = y < 320 ? 368 : 0; x < 640; ++x) {
      ASSERT_EQ(probe::Pixel(refused, x, y), probe::Pixel(before, x, y)) << x << ", " << y;
    }
  }
}

TEST_F(ConfigEditTest, RelockDuringAnAnswerAbandonsTheSlot) {
  PutFileBytes("QUIRDEX.ODF", image_);
  Run(kEnterEditor + std::string(kBook1) + Answer("N") + Answer("D") + Answer("X") +
      "wait 2\ntype PART\n" + WaitRelock() + "key Enter\nwait 1\ndump blank\n");
  EXPECT_EQ(FileBytes("blank"), std::string(640 * 480, '\0'));
  EXPECT_FALSE(machine::mouse.visible);
  EXPECT_EQ(FromRecord3(FileBytes("QUIRDEX.ODF")), FromRecord3(image_));
}

struct TargetCase {
  const char* name;
  std::string click;         // the script's line
  machine::ScreenMode mode;  // the screen the click leads to
  bool restarts;
};

class EditorTargetTest : public SessionTest, public testing::WithParamInterface<TargetCase> {};

TEST_P(EditorTargetTest, PressLeadsWhereItsTargetSays) {
  const TargetCase& c = GetParam();
  Run(kEnterEditor + std::string("dump before\n") + c.click + "wait 2\ndump after\n");
  EXPECT_EQ(machine::screen.mode, c.mode);
  EXPECT_EQ(output_.find("restart") != std::string::npos, c.restarts) << output_;
  if (c.mode == machine::ScreenMode::A && !c.restarts) {
    EXPECT_TRUE(SameMonitor(FileBytes("before"), FileBytes("after")));
    EXPECT_TRUE(machine::mouse.visible);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Targets, EditorTargetTest,
    testing::Values(TargetCase{"CfgBookIsNone", kCfg, machine::ScreenMode::A, false},
                    TargetCase{"GapBetweenSpinesIsNone", "click 21 40\n", machine::ScreenMode::A,
                               false},
                    TargetCase{"HelpBook", kHelp, machine::ScreenMode::C, false},
                    TargetCase{"Signature", kSignature, machine::ScreenMode::B, false},
                    TargetCase{"StarsRestart", kStars, machine::ScreenMode::A, true}),
    [](const testing::TestParamInfo<TargetCase>& info) { return std::string(info.param.name); });

}  // namespace
