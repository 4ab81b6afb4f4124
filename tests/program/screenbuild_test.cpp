// SPDX-License-Identifier: GPL-2.0-or-later
// The quick drawing against the stepwise one: the gate start's picture, the scene and the
// pixel font leave the screen's memory exactly as the routines' steps leave it, over every
// month of several years, every colour the calendar may find in force, and empty, full and
// overlong shelves.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "control/tomerack.h"
#include "panels/calendar.h"
#include "picture/attributes.h"
#include "picture/p12vga.h"
#include "picture/room.h"
#include "picture/shelf.h"
#include "picture/stepwise.h"
#include "picture_fixture.h"
#include "scratch_dir.h"
#include "shelffile/shelffile.h"
#include "sim/sim.h"
#include "spines/spinetable.h"
#include "video/screen.h"

namespace {

using machine::Screen;
using machine::screen;

// What a drawing leaves in the screen's memory. The count of changes is left aside: it
// only tells a backend that there is something new to present.
testing::AssertionResult SameScreen(const Screen& quick, const Screen& stepwise) {
  for (size_t at = 0; at < quick.pixels.size(); ++at) {
    if (quick.pixels[at] != stepwise.pixels[at]) {
      return testing::AssertionFailure()
             << "pixel (" << at % machine::kScreenWidth << ", " << at / machine::kScreenWidth
             << ") is " << int{quick.pixels[at]} << ", drawn step by step "
             << int{stepwise.pixels[at]};
    }
  }
  const bool same = quick.mode == stepwise.mode && quick.cells == stepwise.cells &&
                    quick.palette == stepwise.palette && quick.row == stepwise.row &&
                    quick.column == stepwise.column && quick.wrapped == stepwise.wrapped &&
                    quick.foreground == stepwise.foreground &&
                    quick.background == stepwise.background &&
                    quick.typingCursor == stepwise.typingCursor;
  if (same) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the cells, the palette, the cursor or the colours differ";
}

// Runs the quick and the stepwise drawing from the same screen and compares what they leave.
template <typename Quick, typename Stepwise>
testing::AssertionResult DrawnAlike(Quick quick, Stepwise stepwise) {
  const Screen start = screen;
  quick();
  const Screen drawn = screen;
  screen = start;
  stepwise();
  return SameScreen(drawn, screen);
}

void TitlesStepwise() {
  ShelfFile shelf(machine::FileAccess::Read);
  for (int slot = 1; slot <= kSlots; ++slot) {
    const Spine& s = SpineTable[slot];
    stepwise::P12VGA(shelf.ReadRecord(NameRecord(slot)), s.anchorX, s.anchorY, 0, kUpwards);
  }
  shelf.Close();
}

// The drawing steps of the gate start in its order, with either P12VGA and DRAWSHELF.
template <typename Font, typename Scene, typename Titles>
void BuildScreen(int16_t year, int16_t month, Font font, Scene scene, Titles titles) {
  machine::ClearScreen();
  machine::SetMode(machine::ScreenMode::A);
  machine::SetPalette(kWood, 17, 10, 7);
  machine::SetPalette(kWall, 0, 0, 21);
  CALENDAR(year, month);
  scene();
  titles();
  font(" Enter Access", 269, 242, 0, kLeftToRight);
  font("     Code    ", 269, 273, 0, kLeftToRight);
  font("    Please   ", 269, 304, 0, kLeftToRight);
  CORNERFIX();
}

using Names = std::vector<std::string>;

struct Shelf {
  const char* name;
  Names (*names)();
};

Names Empty() {
  return {};
}

Names Full() {
  return Names(kSlots, "ABCDEFGH");
}

// 126 bytes in every slot, every byte value among them, 0 and the control codes included.
Names Longest() {
  Names names;
  for (int slot = 1; slot <= kSlots; ++slot) {
    std::string name;
    for (size_t j = 0; j < kMaxRecordText; ++j)
      name.push_back(static_cast<char>(slot * 7 + j * 13));
    names.push_back(name);
  }
  return names;
}

// Every length from 0 to 126, the ninth letter over the top rail, descenders on the next
// spine, four letters on the wide spines.
Names Ragged() {
  Names names;
  for (int slot = 1; slot <= kSlots; ++slot) {
    std::string name;
    for (int j = 0; j < (slot * 11) % 127; ++j) name.push_back("gypqjQ\xDB\xB3"[(slot + j) % 8]);
    names.push_back(name);
  }
  return names;
}

constexpr Shelf kShelves[] = {
    {"Empty", Empty}, {"Full", Full}, {"Longest", Longest}, {"Ragged", Ragged}};

void PrintTo(const Shelf& shelf, std::ostream* out) {
  *out << shelf.name;
}

constexpr int16_t kYears[] = {1899, 1996, 1999, 2000, 2023, 2024, 2100};

class ScreenBuild : public ScratchDirTest, public testing::WithParamInterface<Shelf> {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    machine::ResetTimer();
    machine::ResetScreen();
    LOADMONTHTABLE();
    const Names names = GetParam().names();
    if (names.empty()) return;
    ShelfFile shelf(machine::FileAccess::Write);
    for (int slot = 1; slot <= kSlots; ++slot) shelf.WriteRecord(NameRecord(slot), names[slot - 1]);
    shelf.Close();
  }
};

// Starts alternate between the text mode, as at every start of the program, and the
// finished picture of the build before with some colour in force, as at a relock: the
// calendar's title and weekdays come out in that colour.
TEST_P(ScreenBuild, EqualsTheStepwiseDrawingInEveryMonth) {
  int build = 0;
  for (const int16_t year : kYears) {
    for (int16_t month = 1; month <= 12; ++month, ++build) {
      SCOPED_TRACE(std::to_string(month) + "/" + std::to_string(year));
      sim::SetClock(month, 1 + (month * 5 + year) % 28, year, 9, 0, 0);
      if (build % 2 == 0) {
        machine::ResetScreen();
      } else {
        machine::SetTextColour(build % 32);
      }
      const auto quick = [&] { BuildScreen(year, month, P12VGA, DRAWSHELF, BOOKTITLES); };
      const auto stepwise = [&] {
        BuildScreen(year, month, stepwise::P12VGA, stepwise::DRAWSHELF, TitlesStepwise);
      };
      ASSERT_TRUE(DrawnAlike(quick, stepwise));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shelves, ScreenBuild, testing::ValuesIn(kShelves),
                         [](const testing::TestParamInfo<Shelf>& info) {
                           return std::string(info.param.name);
                         });

class QuickDrawing : public picture_test::GraphicsScreen {
 protected:
  void SetUp() override {
    GraphicsScreen::SetUp();
    LOADMONTHTABLE();
  }
};

// Pixels of every attribute, the inside of the calendar's frame included.
void Scatter(std::mt19937& random) {
  for (uint8_t& pixel : screen.pixels) pixel = static_cast<uint8_t>(random() % 16);
}

void Calendar(int16_t month, int colour) {
  machine::ClearScreen();
  machine::SetTextColour(colour);
  CALENDAR(1996, month);
}

// The calendar with one pixel of another attribute.
void Marked(int x, int y) {
  Calendar(7, 15);
  machine::PSet(x, y, 5);
}

// Screens the room is kept for and screens it cannot be kept for; each scene drawn twice
// with another inside, so that what was kept from the first is put on the second.
TEST_F(QuickDrawing, SceneEqualsTheStepwiseSceneOnAnyScreen) {
  std::mt19937 random(15);
  struct Start {
    const char* what;
    void (*draw)(std::mt19937&);
  };
  const Start starts[] = {
      {"blank, no calendar", [](std::mt19937&) { machine::ClearScreen(); }},
      {"the calendar", [](std::mt19937&) { Calendar(7, 15); }},
      {"another month", [](std::mt19937&) { Calendar(2, 15); }},
      {"the calendar, colour 0 in force", [](std::mt19937&) { Calendar(3, 0); }},
      {"the calendar, colour 3 in force", [](std::mt19937&) { Calendar(3, 3); }},
      {"scattered pixels", Scatter},
      // Differing only at the end, or beside the frame, after the pieces before have been
      // put: they must go back as they were before the scene is drawn step by step.
      {"the calendar, the last pixel lit", [](std::mt19937&) { Marked(639, 479); }},
      {"the calendar, a pixel right of the frame lit", [](std::mt19937&) { Marked(630, 100); }},
      {"the calendar, a pixel left of the frame lit", [](std::mt19937&) { Marked(200, 20); }},
  };
  for (const Start& start : starts) {
    SCOPED_TRACE(start.what);
    for (int again = 0; again < 2; ++again) {
      start.draw(random);
      ASSERT_TRUE(DrawnAlike(DRAWSHELF, stepwise::DRAWSHELF));
    }
  }
}

// A screen that differs from the one the room was drawn on, wherever, gets nothing of the
// room: not even the pieces before the first that differs.
TEST_F(QuickDrawing, RoomIsPutOnNoOtherScreen) {
  Calendar(7, 15);
  DRAWSHELF();
  const std::pair<int, int> marks[] = {{0, 0}, {639, 479}, {630, 100}, {200, 20}, {447, 143}};
  for (const auto& [x, y] : marks) {
    SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
    Marked(x, y);
    const Screen start = screen;
    EXPECT_FALSE(PUTROOM());
    EXPECT_TRUE(SameScreen(screen, start));
  }
  Calendar(2, 15);
  EXPECT_TRUE(PUTROOM());
}

struct Anchor {
  int16_t x, y;
};

// Inside the screen, across each edge, over the scratch cell and beside it.
constexpr Anchor kAnchors[] = {{300, 200}, {-5, 100}, {630, 470}, {100, -3},
                               {8, 20},    {0, 0},    {3, 9},     {8, 70}};

TEST_F(QuickDrawing, PixelFontEqualsTheStepwiseFontInEveryLayout) {
  std::string everyByte;
  for (int c = 0; c < 256; ++c) everyByte.push_back(static_cast<char>(c));
  const std::string texts[] = {"Wg\xDB ", everyByte, "A"};
  // The 640 x 350 mode's scratch cell is 14 rows high: there the font always goes step by
  // step, and one anchor shows it.
  const std::pair<machine::ScreenMode, std::span<const Anchor>> screens[] = {
      {machine::ScreenMode::A, kAnchors}, {machine::ScreenMode::B, std::span(kAnchors, 1)}};
  std::mt19937 random(12);
  for (const auto& [mode, anchors] : screens) {
    machine::SetMode(mode);
    // Each case draws over the one before, a picture with ink of every colour.
    Scatter(random);
    for (int16_t layout = 0; layout <= 13; ++layout) {
      for (const Anchor& at : anchors) {
        for (const std::string& text : texts) {
          for (const int inForce : {6, 0, 31}) {
            SCOPED_TRACE("layout " + std::to_string(layout) + " at " + std::to_string(at.x) + ", " +
                         std::to_string(at.y) + ", " + std::to_string(text.size()) +
                         " characters, colour " + std::to_string(inForce) + " in force");
            machine::SetTextColour(inForce);
            const int16_t colour = static_cast<int16_t>(random() % 16);
            ASSERT_TRUE(DrawnAlike([&] { P12VGA(text, at.x, at.y, colour, layout); },
                                   [&] { stepwise::P12VGA(text, at.x, at.y, colour, layout); }));
          }
        }
      }
    }
  }
}

}  // namespace
