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
#include "runtime/program.h"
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

// Keys that do not match are dropped without a sign; an empty code matches the first
// read that finds no key.
void WaitForCode(const std::string& code) {
  for (;;) {
    CheckPoint();
    const std::string key = machine::Inkey();
    if (key == code) return;
    if (key.empty()) machine::Idle();
  }
}

}  // namespace

void NEWCODE() {
  const std::string current = ReadCode();
  CheckPoint();
  ShowTitle(" OLD PASSWORD");
  WaitForCode(current);
  ShowTitle(" NEW PASSWORD");
  std::string code;
  Ask(kCodeQuestion, code);
  WriteCode(code);
  CheckPoint();
  LCP(16, 36, 9, Blocks(14));
  LCP(18, 40, 9, Blocks(8));
  CORNERFIX();
}
