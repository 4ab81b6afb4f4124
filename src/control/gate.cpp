// SPDX-License-Identifier: GPL-2.0-or-later
// The gate start, the access gate and the relock.
#include "control/tomerack.h"
#include "panels/calendar.h"
#include "panels/showtime.h"
#include "picture/p12vga.h"
#include "picture/shelf.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/program.h"
#include "platform/screen.h"
#include "platform/speech.h"
#include "platform/timer.h"
#include "shelffile/shelffile.h"

namespace {

// The relock falls due this long after each gate start.
constexpr int32_t kRelockSeconds = 180;

void DrawPrompt() {
  P12VGA(" Enter Access", 269, 242, 0, 9);
  P12VGA("     Code    ", 269, 273, 0, 9);
  P12VGA("    Please   ", 269, 304, 0, 9);
  platform::CheckPoint();
  CORNERFIX();
}

void ReadAccessCode() {
  ShelfFile shelf(platform::FileAccess::Read);
  AccessCode = shelf.ReadRecord(kAccessCodeRecord);
  shelf.Close();
}

}  // namespace

void GATESTART() {
  using platform::CheckPoint;
  platform::ClearScreen();
  platform::SetMode(platform::ScreenMode::A);
  platform::TimerEnable();
  platform::TimerArm(kRelockSeconds, RELOCK);
  CheckPoint();
  platform::SetPalette(6, 17, 10, 7);  // the brown of the woodwork and the calendar frame
  platform::SetPalette(13, 0, 0, 21);  // the dark blue of the wall
  CheckPoint();
  CALENDAR(StartYear, StartMonth);
  CheckPoint();
  DRAWSHELF();
  CheckPoint();
  BOOKTITLES();
  CheckPoint();
  platform::Tell("locked");
  DrawPrompt();
  CheckPoint();
  ReadAccessCode();
  // Keys typed before the gate stood, at the shelf or on the blank screen, are no try.
  platform::DropKeys();
  for (;;) {
    CheckPoint();
    SHOWTIME(26, 65, 7, 5, 4, 8);
    const std::string key = platform::Inkey();
    if (key == AccessCode) SELECTIONLOOP();
    if (key.empty()) platform::Idle();
  }
}

void RELOCK() {
  platform::MouseHide();
  platform::ClearScreen();
  platform::Tell("locked");
  // Only a key typed at the blank screen leaves it: keys typed ahead at the shelf would
  // otherwise leave it at once and reach the gate as tries of the code.
  platform::DropKeys();
  while (platform::Inkey().empty()) {
    platform::CheckPoint();
    platform::Idle();
  }
  GATESTART();
}
