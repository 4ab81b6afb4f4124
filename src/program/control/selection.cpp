// SPDX-License-Identifier: GPL-2.0-or-later
// The selection loop: the shelf waits for a press on one of its targets.
#include "config/configedit.h"
#include "control/tomerack.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "keys/keynav.h"
#include "keys/spoken.h"
#include "panels/helpscreen.h"
#include "panels/lcp.h"
#include "panels/showtime.h"
#include "picture/monitor.h"
#include "picture/p12vga.h"
#include "runtime/access.h"
#include "runtime/program.h"
#include "runtime/speech.h"
#include "spines/hitmap.h"
#include "time/timer.h"

namespace {

void Act(const Hit& hit) {
  machine::MouseHide();
  if (machine::KeysOn()) KeepPlace(hit);
  switch (hit.target) {
    case Target::Book:
      LAUNCH(hit.book);
      break;
    case Target::Help:
      HELPSCREEN();
      break;
    case Target::Configure:
      CONFIGEDIT();
      break;
    case Target::Signature:
      CLOSINGSCREEN();
      break;
    case Target::Stars:
      // The keys left in the buffer would be the interpreter's next command line.
      machine::DropKeys();
      machine::End();
    case Target::Light:  // a target of the editor only
      break;
  }
}

void EnterLoop() {
  using machine::CheckPoint;
  WIPEMONITOR();
  {
    // A gate without a code opened unasked: there is nothing to be thanked for.
    const machine::Hush opened(AccessCode.empty());
    P12VGA("  Thank You  !", kMonitorX, kMonitorLines[1], 0, 9);
  }
  CORNERFIX();
  CheckPoint();
  LCP(18, 36, 9, kWipe);
  if (machine::KeysOn()) StartKeys(Chooser::Shelf);
  MAKESELECTION();
  CheckPoint();
  // Presses made while the shelf was locked are counted by the driver too; they must
  // not start whatever lies under the pointer once the code is typed.
  machine::MousePresses(machine::Button::Left);
  machine::MousePresses(machine::Button::Right);
  machine::MouseShow();
}

}  // namespace

void SELECTIONLOOP() {
  EnterLoop();
  for (;;) {
    machine::CheckPoint();
    int16_t x, y;
    machine::MousePosition(x, y);
    const int16_t left = machine::MousePresses(machine::Button::Left);
    machine::MousePresses(machine::Button::Right);
    if (left != 0) {
      if (const Hit* hit = HitTest(SelectionHitMap, x, y)) Act(*hit);
    }
    const Hit* chosen = nullptr;
    const bool keyed = machine::KeysOn() && KeyStep(SelectionHitMap, chosen);
    if (chosen) Act(*chosen);
    ShowRoomClock();
    if (left == 0 && !keyed) machine::Idle();
    if (ShowSpeakerMissing()) MAKESELECTION();
  }
}
