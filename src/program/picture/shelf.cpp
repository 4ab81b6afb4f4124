// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture/shelf.h"

#include <array>

#include "picture/attributes.h"
#include "picture/operations.h"
#include "picture/p12vga.h"
#include "picture/room.h"
#include "picture/stepwise.h"
#include "spines/shelfrows.h"
#include "time/timer.h"
#include "video/screen.h"

namespace {

// Woodwork, clock panel, wall, computer. Order matters: each fill is bounded by what
// stands before it, and the wall fill also by the calendar's frame, drawn earlier.
constexpr std::array kRoom{
    // Woodwork. The shelf's left edge is CORNERFIX's.
    Filled(1, 1, 640, 3, kWood),      // top rail
    Filled(637, 1, 640, 465, kWood),  // right edge
    Filled(429, 3, 434, 74, kWood),   // upright closing the top row on the right
    Filled(1, 74, 434, 77, kWood),    // board under the top row
    Filled(1, 452, 640, 470, kWood),  // floor board
    Filled(1, 119, 208, 122, kWood),  // boards under rows 2 to 6
    Filled(1, 193, 208, 196, kWood),
    Filled(1, 266, 208, 269, kWood),
    Filled(1, 339, 208, 342, kWood),
    Filled(1, 412, 208, 415, kWood),
    Filled(205, 77, 212, 452, kWood),  // upright on the right of the lower bookcase
    // Clock panel: a solid ring whose inside stays black for the clock.
    Outline(500, 395, 630, 435, kWood),
    Outline(498, 390, 632, 440, kWood),
    Fill(499, 392, kWood, kWood),
    // The wall: the room right of the lower bookcase and the strip right of the top row.
    Fill(635, 100, kWall, kWood),
    // Legs of the clock panel.
    Filled(513, 440, 518, 452, kWood),
    Filled(612, 440, 617, 452, kWood),
    // Monitor: white casing around the light blue screen, on a grey stand.
    Outline(270, 230, 400, 333, kWhite),
    Outline(260, 220, 410, 355, kWhite),
    Fill(266, 232, kWhite, kWhite),
    Fill(272, 237, kLightBlue, kWhite),
    Filled(300, 356, 370, 380, kLightGrey),
    Outline(300, 356, 370, 380, kBlack),
    // System unit with its two drive bays.
    Filled(220, 381, 440, 451, kDarkGrey),
    Outline(355, 390, 428, 440, kBlack),
    Outline(355, 415, 428, 415, kBlack),
    // The light in the casing below the screen, where the access code is changed.
    Filled(385, 340, 395, 354, kDarkGrey),    // housing
    Filled(387, 342, 393, 344, kLightGreen),  // lamp
    Outline(385, 347, 395, 353, kWhite),      // switch
    Outline(385, 340, 395, 354, kBlack),
    // Bezel: a dark grey ring between two black lines, over the screen's white border.
    Outline(265, 225, 405, 338, kBlack),
    Outline(270, 230, 400, 333, kBlack),
    Fill(266, 227, kDarkGrey, kBlack),
};

constexpr char kHorizontalLines[] = "\xC4\xC4\xC4\xC4\xC4\xC4";
constexpr char kVerticalLines[] = "\xB3\xB3\xB3\xB3\xB3\xB3\xB3\xB3\xB3\xB3\xB3";

constexpr std::array kLettering{
    // Drive bay slots and the grille of the system unit.
    Lettering{kHorizontalLines, 360, 395, kBlack, kLeftToRight},
    Lettering{kHorizontalLines, 360, 420, kBlack, kLeftToRight},
    Lettering{kVerticalLines, 220, 420, kBlack, kLeftToRight},
    // The two fixed books.
    Lettering{"HELP", 16, 112, kYellow, kUpwards},
    Lettering{"CFG", 44, 109, kYellow, kUpwards},
    // The signature in the bottom compartment.
    Lettering{"Created By:", 10, 422, kLightRed, kLeftToRight},
    Lettering{kMakerName, 10, 436, kLightRed, kLeftToRight},
};
static_assert(sizeof(kMakerName) - 1 <= 22, "the maker's name has one line of 22 characters");

// Every spine, the fixed books included, row by row from the left.
void DRAWSPINES() {
  for (const ShelfRow& row : kShelfRows) {
    for (int j = 0; j < row.spines; ++j) {
      machine::CheckPoint();
      const Rect s = SpineOf(row, j);
      machine::FilledBox(s.x1, s.y1, s.x2, s.y2, kRed);
    }
  }
}

}  // namespace

namespace stepwise {

void DRAWSHELF() {
  DRAWOPERATIONS(kRoom);
  DRAWSPINES();
  DRAWLETTERING(kLettering);
  DRAWFLAG();
}

}  // namespace stepwise

void DRAWSHELF() {
  machine::CheckPoint();
  if (!PUTROOM()) DRAWANDKEEPROOM();
}
