// SPDX-License-Identifier: GPL-2.0-or-later
// The configuration editor: a press on a spine asks for that book's four settings and
// stores them as its slot; the light on the monitor changes the access code.
#include "config/configedit.h"

#include <algorithm>
#include <array>

#include "config/question.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "keys/keynav.h"
#include "panels/closing.h"
#include "panels/helpscreen.h"
#include "panels/lcp.h"
#include "panels/showtime.h"
#include "picture/monitor.h"
#include "picture/p12vga.h"
#include "runtime/access.h"
#include "runtime/program.h"
#include "runtime/speech.h"
#include "shelffile/shelffile.h"
#include "spines/hitmap.h"
#include "spines/spinetable.h"
#include "time/timer.h"

namespace {

using machine::CheckPoint;

struct Field {
  const char* caption;
  int (*record)(int slot);
  int16_t captionWipe;  // cells wiped on row 18 once the answer is in
};

// The four questions, in the order asked and stored.
constexpr std::array<Field, 4> kFields{{
    {"    NAME ", NameRecord, 12},
    {"    DRIVE", DriveRecord, 12},
    {"   DIRECTORY", DirectoryRecord, 14},
    {"    INVOKE", CommandRecord, 12},
}};
using Answers = std::array<std::string, kFields.size()>;

bool FitsARecord(const std::string& answer) {
  return answer.size() <= kMaxRecordText;
}

// An answer too long for its record is asked for again before anything is stored, so a
// slot is never left half new and half old.
const Question kAnswerQuestion{.row = 20,
                               .column = 35,
                               .echo = machine::Echo::Characters,
                               .refusedWipe = 12,
                               .messageRow = 19,
                               .message = "Max " + std::to_string(kMaxRecordText) + " chars",
                               .keepable = FitsARecord};

void DrawHeader() {
  WIPEMONITOR();
  P12VGA(" Configuration", kMonitorX, 241, 14, 9);
  CheckPoint();
  CORNERFIX();
  CheckPoint();
  if (machine::KeysOn()) {
    StartKeys(Chooser::Editor);
    ShowPlace();
  }
  machine::MouseShow();
}

// Waits for a press of the left button on one of the editor's targets. The target is
// the one under the pointer when the poll sees the press.
const Hit& WaitForTarget() {
  for (;;) {
    CheckPoint();
    ShowRoomClock();
    int16_t x, y;
    machine::MousePosition(x, y);
    const int16_t left = machine::MousePresses(machine::Button::Left);
    machine::MousePresses(machine::Button::Right);
    const Hit* chosen = nullptr;
    if (left != 0) {
      if (const Hit* hit = HitTest(EditorHitMap, x, y)) return *hit;
    } else if (machine::KeysOn() && KeyStep(EditorHitMap, chosen)) {
      if (chosen) return *chosen;
    } else {
      machine::Idle();
    }
  }
}

void AskAnswers(Answers& answers) {
  for (size_t f = 0; f < kFields.size(); ++f) {
    P12VGA(kFields[f].caption, kMonitorX, kMonitorLines[1], 0, 9);
    CORNERFIX();
    CheckPoint();
    try {
      Ask(kAnswerQuestion, answers[f]);
    } catch (const machine::LineGivenUp&) {
      LCP(18, 35, 9, Blocks(kFields[f].captionWipe));
      throw;
    }
    LCP(18, 35, 9, Blocks(kFields[f].captionWipe));
    LCP(20, 35, 9, Blocks(12));
    CheckPoint();
  }
}

void StoreSlot(int16_t slot, const Answers& answers) {
  ShelfFile shelf(machine::FileAccess::Write);
  for (size_t f = 0; f < kFields.size(); ++f) {
    shelf.WriteRecord(kFields[f].record(slot), answers[f]);
  }
  shelf.Close();
}

Answers ReadSlot(int16_t slot) {
  Answers answers;
  ShelfFile shelf(machine::FileAccess::Read);
  for (size_t f = 0; f < kFields.size(); ++f)
    answers[f] = shelf.ReadRecord(kFields[f].record(slot));
  shelf.Close();
  return answers;
}

bool Empty(const Answers& answers) {
  return std::ranges::all_of(answers, [](const std::string& a) { return a.empty(); });
}

// Four empty answers erase a configured book: with the keys that is asked once, since
// Enter after Esc (which gives a question up) would otherwise erase it unasked.
bool ErasingAllowed(int16_t slot, const Answers& answers) {
  if (!machine::KeysOn() || !Empty(answers)) return true;
  const Answers before = ReadSlot(slot);
  if (Empty(before)) return true;
  const std::string name = " " + (before[0].empty() ? "Book " + std::to_string(slot) : before[0]);
  const std::string question = name.substr(0, kMonitorLetters - 1) + "?";
  WIPEMONITOR();
  P12VGA(" Erase", kMonitorX, kMonitorLines[0], 0, 9);
  P12VGA(question, kMonitorX, kMonitorLines[1], 0, 9);
  P12VGA(" Enter / Esc", kMonitorX, kMonitorLines[2], 0, 9);
  CORNERFIX();
  const bool erase = EnterOrEsc();
  WIPEMONITOR();
  return erase;
}

// The new name is drawn over the old one, which stays visible until the next rebuild;
// the colour 9 of the last wipe is the text colour the drawing needs.
void EditSlot(int16_t slot) {
  Answers answers;
  AskAnswers(answers);
  if (!ErasingAllowed(slot, answers)) return machine::Tell("book kept");
  StoreSlot(slot, answers);
  CheckPoint();
  const Spine& spine = SpineTable[static_cast<size_t>(slot)];
  P12VGA(answers[0], spine.anchorX, spine.anchorY, 0, 1);
  CheckPoint();
}

// What the chosen target does in the editor.
void Open(const Hit& hit) {
  switch (hit.target) {
    case Target::Book:
      EditSlot(hit.book);
      break;
    case Target::Help:
      HELPSCREEN();
      break;
    case Target::Signature:
      CLOSINGSCREEN();
      break;
    case Target::Stars:
      machine::Restart();
    case Target::Light:
      NEWCODE();
      break;
    case Target::Configure:  // no target of the editor
      break;
  }
}

}  // namespace

void CONFIGEDIT() {
  for (;;) {
    DrawHeader();
    const Hit& hit = WaitForTarget();
    if (machine::KeysOn()) {
      WipePlace();
      KeepPlace(hit);
    }
    // Nothing read the keys typed at the shelf or while the editor waited for a press;
    // they must not become the first answer or a try of the old code.
    machine::DropKeys();
    machine::MouseHide();
    CheckPoint();
    try {
      Open(hit);
    } catch (const machine::LineGivenUp&) {
      // The question was given up by Esc: nothing was stored, and the editor chooses again.
      machine::Tell("cancelled");
    }
  }
}
