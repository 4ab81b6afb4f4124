// SPDX-License-Identifier: GPL-2.0-or-later
// The gate start, the access gate and the relock.
#include "control/tomerack.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "keys/spoken.h"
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

void DrawPrompt() {
  P12VGA(" Enter Access", kMonitorX, kMonitorLines[0], 0, 9);
  P12VGA("     Code    ", kMonitorX, kMonitorLines[1], 0, 9);
  P12VGA("    Please   ", kMonitorX, kMonitorLines[2], 0, 9);
  machine::CheckPoint();
  CORNERFIX();
}

void ReadAccessCode() {
  ShelfFile shelf(machine::FileAccess::Read);
  AccessCode = shelf.ReadRecord(kAccessCodeRecord);
  shelf.Close();
}

// With speech the gate says whether it is locked and how a code is typed; without a code
// it opens at once, and its prompt is not said. So the code is read before the prompt.
void TellLock() {
  ReadAccessCode();
  if (AccessCode.empty()) return;
  machine::Tell("locked");
}

void TellHowACodeIsTyped() {
  if (AccessCode.empty()) return;
  machine::Tell(
      "the code is one key; a character the keyboard lacks is Alt held and its "
      "number typed on the keypad");
}

}  // namespace

void GATESTART() {
  using machine::CheckPoint;
  machine::ClearScreen();
  machine::SetMode(machine::ScreenMode::A);
  machine::TimerEnable();
  machine::TimerArm(kRelockSeconds, RELOCK);
  CheckPoint();
  machine::SetPalette(6, 17, 10, 7);  // the brown of the woodwork and the calendar frame
  machine::SetPalette(13, 0, 0, 21);  // the dark blue of the wall
  CheckPoint();
  CALENDAR(StartYear, StartMonth);
  CheckPoint();
  DRAWSHELF();
  CheckPoint();
  BOOKTITLES();
  CheckPoint();
  if (machine::Speaking()) TellLock();
  {
    const machine::Hush open(machine::Speaking() && AccessCode.empty());
    DrawPrompt();
  }
  if (machine::Speaking()) TellHowACodeIsTyped();
  CheckPoint();
  ReadAccessCode();
  // Keys typed before the gate stood, at the shelf or on the blank screen, are no try.
  machine::DropKeys();
  for (;;) {
    CheckPoint();
    ShowRoomClock();
    const std::string key = machine::Inkey();
    if (key == AccessCode) SELECTIONLOOP();
    if (key.empty()) machine::Idle();
    if (ShowSpeakerMissing()) DrawPrompt();
  }
}

void RELOCK() {
  machine::MouseHide();
  machine::ClearScreen();
  // The code of this run's gate: the blank screen is locked only when there is one.
  if (!AccessCode.empty()) machine::Tell("locked");
  // Only a key typed at the blank screen leaves it: keys typed ahead at the shelf would
  // otherwise leave it at once and reach the gate as tries of the code.
  machine::DropKeys();
  while (machine::Inkey().empty()) {
    machine::CheckPoint();
    machine::Idle();
  }
  GATESTART();
}
