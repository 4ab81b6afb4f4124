// SPDX-License-Identifier: GPL-2.0-or-later
// The gate start, the access gate and the relock.
#include "control/tomerack.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "panels/calendar.h"
#include "panels/showtime.h"
#include "picture/monitor.h"
#include "picture/p12vga.h"
#include "picture/shelf.h"
#include "runtime/program.h"
#include "runtime/speech.h"
#include "shelffile/shelffile.h"
#include "time/timer.h"
#include "video/screen.h"

namespace {

// The relock falls due this long after each gate start.
constexpr int32_t kRelockSeconds = 180;

void DrawPrompt() {
  P12VGA(" Enter Access", kMonitorX, kMonitorLines[0], 0, 9);
  P12VGA("     Code    ", kMonitorX, kMonitorLines[1], 0, 9);
  P12VGA("    Please   ", kMonitorX, kMonitorLines[2], 0, 9);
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
    ShowRoomClock();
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
