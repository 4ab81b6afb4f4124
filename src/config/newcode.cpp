// The access code change: the current code typed once more, then the new one, shown
// only as asterisks, stored as record 3.
#include <string>

#include "config/configedit.h"
#include "config/question.h"
#include "panels/lcp.h"
#include "picture/p12vga.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/timer.h"
#include "shelffile/shelffile.h"

namespace {

using platform::CheckPoint;

// The text of one key as the gate reads it: one character, or code 0 and a scan code.
// A lone character of code 0 never arrives, since the keyboard read takes that code as
// the first half of an extended key.
bool IsOneKey(const std::string& code) {
  if (code.size() == 1) return code[0] != '\0';
  return code.size() == 2 && code[0] == '\0';
}

// The gate compares one key read with the code, so any other code would lock the shelf
// for good; the empty code asks for no key at all.
bool OpensTheGate(const std::string& code) {
  return code.empty() || IsOneKey(code);
}

const Question kCodeQuestion{.row = 18,
                             .column = 44,
                             .echo = platform::Echo::Asterisks,
                             .refusedWipe = 6,
                             .messageRow = 20,
                             .message = " One key only",
                             .keepable = OpensTheGate};

std::string ReadCode() {
  ShelfFile shelf(platform::FileAccess::Read);
  std::string code = shelf.ReadRecord(kAccessCodeRecord);
  shelf.Close();
  return code;
}

void WriteCode(const std::string& code) {
  ShelfFile shelf(platform::FileAccess::Write);
  shelf.WriteRecord(kAccessCodeRecord, code);
  shelf.Close();
}

void ShowTitle(const char* title) {
  LCP(16, 36, 9, Blocks(14));
  CheckPoint();
  P12VGA(title, 269, 242, 0, 9);
  CORNERFIX();
  CheckPoint();
}

// Keys that do not match are dropped without a sign; an empty code matches the first
// read that finds no key.
void WaitForCode(const std::string& code) {
  for (;;) {
    CheckPoint();
    const std::string key = platform::Inkey();
    if (key == code) return;
    if (key.empty()) platform::Idle();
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
