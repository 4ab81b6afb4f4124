// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture/shelf.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "control/tomerack.h"
#include "panels/calendar.h"
#include "picture/attributes.h"
#include "picture/p12vga.h"
#include "picture_fixture.h"
#include "shelffile/shelffile.h"
#include "sim/sim.h"
#include "spines/spinetable.h"
#include "time/timer.h"
#include "video/screen.h"

namespace {

using picture_test::FootprintOf;
using picture_test::RegionIs;

// Inside the calendar's frame (text rows 2-9, columns 57-78), which the wall fill must
// not enter.
constexpr Rect kInsideCalendar{448, 16, 623, 143};

// The room as the gate start has it when the scene begins: palette entries set, the
// calendar in the top-right corner, the calendar's colour 6 in force.
class ShelfScene : public picture_test::GraphicsScreen {
 protected:
  void SetUp() override {
    GraphicsScreen::SetUp();
    machine::SetPalette(kWood, 17, 10, 7);
    machine::SetPalette(kWall, 0, 0, 21);
    LOADMONTHTABLE();
    CALENDAR(1996, 7);
    DRAWSHELF();
  }
};

struct Probe {
  int16_t x, y;
  int16_t attribute;
  const char* what;
};

constexpr Probe kScene[] = {
    // Woodwork.
    {320, 2, kWood, "top rail"},
    {320, 0, kBlack, "above the top rail"},
    {638, 100, kWood, "right edge"},
    {431, 40, kWood, "upright closing the top row"},
    {200, 75, kWood, "board under the top row"},
    {320, 460, kWood, "floor board"},
    {320, 471, kBlack, "below the floor board"},
    {100, 120, kWood, "board under row 2"},
    {100, 194, kWood, "board under row 3"},
    {100, 267, kWood, "board under row 4"},
    {100, 340, kWood, "board under row 5"},
    {100, 413, kWood, "board under row 6"},
    {208, 300, kWood, "upright of the lower bookcase"},
    {3, 200, kBlack, "no left edge before CORNERFIX"},
    // Clock panel.
    {499, 392, kWood, "ring of the clock panel"},
    {631, 437, kWood, "ring of the clock panel, bottom right"},
    {500, 395, kWood, "inner line of the ring"},
    {501, 396, kBlack, "inside the clock panel, top left"},
    {629, 434, kBlack, "inside the clock panel, bottom right"},
    {515, 446, kWood, "left leg"},
    {614, 446, kWood, "right leg"},
    {565, 446, kWall, "between the legs"},
    // Wall, and where it stops.
    {635, 100, kWall, "the wall's seed"},
    {300, 150, kWall, "the room"},
    {213, 300, kWall, "beside the lower bookcase"},
    {636, 451, kWall, "bottom right of the room"},
    {437, 60, kWall, "right of the top row"},
    {634, 80, kWall, "right of the calendar"},
    {500, 165, kWall, "under the calendar"},
    {100, 4, kBlack, "top row above its spines"},
    {427, 40, kBlack, "top row right of its last spine"},
    {204, 100, kBlack, "row 2 right of its books"},
    {203, 150, kBlack, "row 3 right of its books"},
    {200, 440, kBlack, "bottom compartment"},
    // Monitor.
    {262, 300, kWhite, "casing left of the bezel"},
    {335, 222, kWhite, "casing above the bezel"},
    {300, 350, kWhite, "casing below the bezel"},
    {259, 300, kWall, "left of the casing"},
    {411, 300, kWall, "right of the casing"},
    {265, 300, kBlack, "outer line of the bezel"},
    {267, 300, kDarkGrey, "bezel"},
    {269, 280, kDarkGrey, "bezel next to the screen"},
    {270, 300, kBlack, "inner line of the bezel"},
    {271, 231, kLightBlue, "screen, top left"},
    {399, 332, kLightBlue, "screen, bottom right"},
    {335, 356, kBlack, "outline of the stand"},
    {335, 370, kLightGrey, "stand"},
    // System unit.
    {230, 400, kDarkGrey, "system unit"},
    {440, 451, kDarkGrey, "system unit, bottom right"},
    {441, 400, kWall, "right of the system unit"},
    {355, 400, kBlack, "outline of the drive bays"},
    {428, 430, kBlack, "outline of the drive bays, right"},
    {390, 415, kBlack, "line between the bays"},
    {360, 405, kDarkGrey, "upper bay left of its slot"},
    // Light.
    {386, 345, kDarkGrey, "housing of the light"},
    {390, 343, kLightGreen, "lamp"},
    {390, 347, kWhite, "switch, top"},
    {390, 353, kWhite, "switch, bottom"},
    {390, 350, kDarkGrey, "inside the switch"},
    {385, 345, kBlack, "outline of the light"},
    {390, 354, kBlack, "outline of the light, bottom"},
    // Flag.
    {480, 305, kRed, "field, top row"},
    {480, 311, kRed, "field between stripes"},
    {480, 308, kWhite, "first stripe"},
    {480, 339, kWhite, "last stripe"},
    {480, 343, kRed, "field, bottom row"},
    {480, 344, kWall, "below the flag"},
    {480, 304, kWall, "above the field"},
    {505, 320, kWall, "right of the flag"},
    {429, 304, kBlue, "canton, one row above the field"},
    {458, 325, kBlue, "canton, bottom right"},
    {440, 308, kBlue, "canton over a stripe"},
    {431, 306, kWhite, "first star"},
    {430, 310, kWhite, "third row of stars begins at 430"},
    {431, 310, kBlue, "no star at 431 in the third row"},
    {456, 324, kWhite, "last star"},
    {433, 313, kBlue, "between star rows"},
    {427, 340, kLightGrey, "pole"},
    {426, 377, kLightGrey, "pole, bottom"},
    {420, 379, kLightGrey, "foot, left"},
    {435, 378, kLightGrey, "foot, right"},
    {427, 300, kLightGrey, "knob"},
    {427, 295, kWall, "above the knob"},
    // Spines.
    {8, 6, kRed, "first spine of the top row"},
    {20, 72, kRed, "first spine, bottom right"},
    {21, 40, kBlack, "gap between the first two spines"},
    {426, 72, kRed, "last spine of the top row"},
    {8, 79, kRed, "the HELP book"},
    {35, 100, kBlack, "gap between HELP and CFG"},
    {202, 117, kRed, "last wide book"},
    {8, 344, kRed, "first spine of row 6"},
    {202, 410, kRed, "last spine of row 6"},
    {14, 411, kBlack, "under row 6"},
};

TEST_F(ShelfScene, EveryProbeHasItsAttribute) {
  for (const Probe& p : kScene) {
    EXPECT_EQ(machine::Point(p.x, p.y), p.attribute) << p.what << " at " << p.x << ", " << p.y;
  }
}

TEST_F(ShelfScene, WallFillStaysOutOfTheShelfTheClockAndTheCalendar) {
  EXPECT_EQ(FootprintOf(kWall, {0, 0, 428, 77}).pixels, 0) << "top row";
  EXPECT_EQ(FootprintOf(kWall, {0, 78, 204, 479}).pixels, 0) << "lower bookcase";
  EXPECT_TRUE(RegionIs({501, 396, 629, 434}, kBlack)) << "clock panel";
  EXPECT_EQ(FootprintOf(kWall, kInsideCalendar).pixels, 0) << "calendar";
}

TEST_F(ShelfScene, ScreenIsExactlyItsRectangle) {
  const auto screen = FootprintOf(kLightBlue);
  EXPECT_EQ(screen.box, (Rect{271, 231, 399, 332}));
  EXPECT_EQ(screen.pixels, 129 * 102);
}

TEST_F(ShelfScene, FiftyStarsOnTheCanton) {
  const auto stars = FootprintOf(kWhite, {429, 304, 458, 325});
  EXPECT_EQ(stars.pixels, 50);
  EXPECT_EQ(stars.box, (Rect{430, 306, 456, 324}));
}

TEST_F(ShelfScene, EverySlotsSpineIsRedWithBlackAround) {
  for (int k = 1; k < static_cast<int>(SpineTable.size()); ++k) {
    SCOPED_TRACE("slot " + std::to_string(k));
    const Rect s = SpineTable[k].spine;
    const auto left = static_cast<int16_t>(s.x1 - 1), right = static_cast<int16_t>(s.x2 + 1);
    const auto above = static_cast<int16_t>(s.y1 - 1), below = static_cast<int16_t>(s.y2 + 1);
    EXPECT_TRUE(RegionIs(s, kRed));
    EXPECT_TRUE(RegionIs({left, above, right, above}, kBlack));
    EXPECT_TRUE(RegionIs({left, below, right, below}, kBlack));
    EXPECT_TRUE(RegionIs({left, s.y1, left, s.y2}, kBlack));
    EXPECT_TRUE(RegionIs({right, s.y1, right, s.y2}, kBlack));
  }
}

TEST_F(ShelfScene, LabelsAndSignatureStayInTheirPlaces) {
  const Rect picture{8, 0, 439, 479};  // beside the scratch cell, left of the calendar
  const int help = FootprintOf(kYellow, {16, 81, 31, 112}).pixels;
  const int configure = FootprintOf(kYellow, {44, 86, 59, 109}).pixels;
  EXPECT_GT(help, 0);
  EXPECT_GT(configure, 0);
  EXPECT_EQ(FootprintOf(kYellow, picture).pixels, help + configure);

  const auto signature = FootprintOf(kLightRed, picture);
  EXPECT_GE(signature.box.x1, 18);
  EXPECT_GE(signature.box.y1, 422);
  EXPECT_LE(signature.box.x2, 18 + 8 * static_cast<int>(sizeof(kMakerName) - 1) - 1);
  EXPECT_LE(signature.box.y2, 451);
  EXPECT_GT(FootprintOf(kLightRed, {18, 422, 105, 435}).pixels, 0) << "Created By:";
  EXPECT_GT(FootprintOf(kLightRed, {18, 438, 193, 451}).pixels, 0) << "the maker's name";
}

TEST_F(ShelfScene, GlyphRunsMarkTheSystemUnit) {
  for (int16_t x = 228; x <= 308; x += 8) {
    EXPECT_GT(FootprintOf(kBlack, {x, 420, static_cast<int16_t>(x + 7), 435}).pixels, 0)
        << "grille bar at " << x;
  }
  EXPECT_EQ(FootprintOf(kBlack, {221, 382, 354, 419}).pixels, 0) << "above the grille";
  EXPECT_EQ(FootprintOf(kBlack, {316, 382, 354, 450}).pixels, 0) << "right of the grille";
  for (const int16_t top : {395, 420}) {
    const auto slot = FootprintOf(
        kBlack, {356, static_cast<int16_t>(top - 4), 427, static_cast<int16_t>(top + 16)});
    EXPECT_EQ(slot.box.x1, 368) << "slot at " << top;
    EXPECT_EQ(slot.box.x2, 415) << "slot at " << top;
    EXPECT_GE(slot.box.y1, top);
    EXPECT_LE(slot.box.y2, top + 15);
  }
}

TEST_F(ShelfScene, CornerfixClosesTheShelfOnTheLeft) {
  EXPECT_EQ(FootprintOf(kWood, {1, 16, 5, 73}).pixels, 0) << "no left edge before";
  CORNERFIX();
  EXPECT_TRUE(RegionIs({1, 1, 5, 470}, kWood));
  EXPECT_TRUE(RegionIs({0, 0, 0, 479}, kBlack));
  EXPECT_TRUE(RegionIs({6, 4, 7, 15}, kBlack)) << "the scratch cell beside the edge";
  EXPECT_TRUE(RegionIs({1, 1, 9, 3}, kWood)) << "the top rail over the scratch cell";
  EXPECT_TRUE(RegionIs({1, 471, 5, 479}, kBlack));
}

// The shelf file of a test in a directory of its own.
class BookTitles : public ShelfScene {
 protected:
  void SetUp() override {
    ShelfScene::SetUp();
    home_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "booktitles-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    std::filesystem::current_path(dir_);
    before_ = machine::screen.pixels;
  }
  void TearDown() override {
    std::filesystem::current_path(home_);
    std::filesystem::remove_all(dir_);
    ShelfScene::TearDown();
  }

  static void WriteNames(const std::vector<std::pair<int, std::string>>& names) {
    ShelfFile shelf(machine::FileAccess::Write);
    for (const auto& [slot, name] : names) shelf.WriteRecord(NameRecord(slot), name);
    shelf.Close();
  }

  // How many pixels BOOKTITLES changed within the region, which is beside the scratch cell.
  int Changed(Rect region = {8, 0, 639, 479}) const {
    int changed = 0;
    for (int y = region.y1; y <= region.y2; ++y) {
      for (int x = region.x1; x <= region.x2; ++x) {
        const size_t at = static_cast<size_t>(y) * machine::kScreenWidth + x;
        if (machine::screen.pixels[at] == before_[at]) continue;
        EXPECT_EQ(machine::screen.pixels[at], kBlack) << "names are black, at " << x << ", " << y;
        ++changed;
      }
    }
    return changed;
  }

  std::filesystem::path home_, dir_;
  decltype(machine::screen.pixels) before_;
};

TEST_F(BookTitles, NamesStandOnTheirSpinesAndEmptySlotsStayBlank) {
  WriteNames({{1, "A"}, {2, "ABCDEFGHM"}, {3, ""}});
  BOOKTITLES();
  const Rect firstCell{8, 63, 23, 70};
  const Rect secondSpine{22, 0, 37, 70};  // nine letter cells, the ninth at y -1 to 6
  const int first = Changed(firstCell);
  const int second = Changed(secondSpine);
  const int overlap = Changed({22, 63, 23, 70});
  EXPECT_GT(first, 0);
  EXPECT_GT(Changed({22, 0, 37, 3}), 0) << "the ninth letter over the top rail";
  EXPECT_EQ(Changed(), first + second - overlap) << "nothing beyond the two names";
}

TEST_F(BookTitles, WithoutAShelfFileTheShelfIsBlank) {
  BOOKTITLES();
  EXPECT_EQ(machine::screen.pixels, before_);
  EXPECT_TRUE(std::filesystem::exists(kShelfFileName)) << "the open creates it";
}

void NoHandler() {}

TEST_F(BookTitles, RelockAbandonsTheTitlesWithTheFileClosed) {
  WriteNames({{1, "A"}});
  machine::TimerEnable();
  machine::TimerArm(1, NoHandler);
  sim::Advance(2);
  EXPECT_THROW(BOOKTITLES(), machine::TimerEvent);
  // An opening for reading left behind would refuse this one.
  EXPECT_NO_THROW(WriteNames({{2, "B"}}));
}

}  // namespace
