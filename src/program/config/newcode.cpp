// SPDX-License-Identifier: GPL-2.0-or-later
// The access code change: the current code typed once more, then the new one, shown
// only as asterisks, stored as record 3.
#include <string>

#include "config/configedit.h"
#include "config/question.h"
#include "input/keyboard.h"
#include "panels/lcp.h"
#include "picture/monitor.h"
#include "picture/p12vga.h"
#include "runtime/access.h"
#include "runtime/program.h"
#include "runtime/speech.h"
#include "shelffile/accesscode.h"
#include "shelffile/shelffile.h"
#include "time/timer.h"

namespace {

using machine::CheckPoint;

const Question kCodeQuestion{.row = 18,
                             .column = 44,
                             .echo = machine::Echo::Asterisks,
                             .refusedWipe = 6,
                             .messageRow = 20,
                             .message = " One key only",
                             .keepable = OpensTheGate};

std::string ReadCode() {
  ShelfFile shelf(machine::FileAccess::Read);
  std::string code = shelf.ReadRecord(kAccessCodeRecord);
  shelf.Close();
  return code;
}

void WriteCode(const std::string& code) {
  ShelfFile shelf(machine::FileAccess::Write);
  shelf.WriteRecord(kAccessCodeRecord, code);
  shelf.Close();
}

void ShowTitle(const char* title) {
  LCP(16, 36, 9, Blocks(14));
  CheckPoint();
  P12VGA(title, kMonitorX, kMonitorLines[0], 0, 9);
  CORNERFIX();
  CheckPoint();
}

// With the keys a key that is not the code says so and leaves the code as it was: a user
// who cannot see the monitor would otherwise wait for nothing until the relock. (The
// first line has no letter reaching below the line, which the monitor's wipe leaves.)
constexpr MonitorMessage kWrongCode{{" Not the code", " The old code", " is kept"}};

// Keys that do not match are dropped without a sign; an empty code matches the first
// read that finds no key. With the keys, false after the first key that does not match.
bool WaitForCode(const std::string& code) {
  for (;;) {
    CheckPoint();
    const std::string key = machine::Inkey();
    if (key == code) return true;
    if (!key.empty() && machine::KeysOn()) return false;
    if (key.empty()) machine::Idle();
  }
}

}  // namespace

void NEWCODE() {
  const std::string current = ReadCode();
  CheckPoint();
  ShowTitle(" OLD PASSWORD");
  if (!WaitForCode(current)) return ShowMessageAWhile(kWrongCode);
  ShowTitle(" NEW PASSWORD");
  std::string code;
  Ask(kCodeQuestion, code);
  WriteCode(code);
  machine::Tell(code.empty() ? "no code: the shelf opens at once" : "code set");
  CheckPoint();
  LCP(16, 36, 9, Blocks(14));
  LCP(18, 40, 9, Blocks(8));
  CORNERFIX();
}
