// SPDX-License-Identifier: GPL-2.0-or-later
// The closing page: the maker's thanks on blue, the clock below, Esc to come back.
#include <array>

#include "input/keyboard.h"
#include "panels/closing.h"
#include "panels/showtime.h"
#include "picture/shelf.h"
#include "runtime/program.h"
#include "time/timer.h"
#include "video/screen.h"

namespace {

constexpr char kEsc[] = "\x1b";

// Printed one after the other from row 2, column 20, each followed by a line break.
constexpr std::array<const char*, 11> kClosingLines{
    "Thank You Very Much!",
    "I'f you like my program or have any suggestion on changes",
    " ",
    "Please Write to me",
    kMakerName,
    "through the issue tracker of its source repository,",
    "named in the README.md that comes with TOMERACK.",
    "",
    "Anything You would like to contribute Would be helpfull !!! $",
    "",
    "Hit Esc Key to return to TomeRack",
};

}  // namespace

void CLOSINGSCREEN() {
  using machine::CheckPoint;
  machine::ClearScreen();
  CheckPoint();
  machine::SetMode(machine::ScreenMode::B);
  CheckPoint();
  machine::SetTextColour(7, 1);
  CheckPoint();
  machine::Locate(2, 20);
  for (const char* line : kClosingLines) {
    machine::Print(line, true);
    CheckPoint();
  }
  // A stray Esc typed at the shelf would close the page the moment it stands.
  machine::DropKeys();
  for (;;) {
    CheckPoint();
    ShowRoomClock(kClosingClockRow);
    const std::string key = machine::Inkey();
    if (key == kEsc) break;
    if (key.empty()) machine::Idle();
  }
  machine::Restart();
}
