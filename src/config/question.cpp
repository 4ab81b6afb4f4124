#include "config/question.h"

#include "panels/lcp.h"
#include "panels/lcpi.h"
#include "picture/p12vga.h"
#include "platform/keyboard.h"
#include "platform/timer.h"

namespace {

constexpr char kFullBlock = '\xDB';
constexpr int16_t kAnswerColour = 9;
// Messages start where the system's own do, just inside the window's left edge; the
// wipe from column 35 covers fourteen characters of them and stays inside the window.
constexpr int16_t kMessageX = 269;
constexpr int16_t kMessageColumn = 35;
constexpr int16_t kMessageWipe = 15;
constexpr int16_t kCellHeight = 16;

void ShowMessage(const Question& question) {
  const auto y = static_cast<int16_t>(kCellHeight * (question.messageRow - 1));
  P12VGA(question.message, kMessageX, y, 0, 9);
  CORNERFIX();
}

}  // namespace

std::string Blocks(int16_t n) {
  return std::string(static_cast<size_t>(n), kFullBlock);
}

void Ask(const Question& question, std::string& answer) {
  using platform::CheckPoint;
  bool refused = false;
  for (;;) {
    platform::Pause(1);
    CheckPoint();
    LCPI(question.row, question.column, kAnswerColour, answer, question.echo);
    CheckPoint();
    if (question.keepable(answer)) break;
    LCP(question.row, question.column, kAnswerColour, Blocks(question.refusedWipe));
    ShowMessage(question);
    CheckPoint();
    refused = true;
  }
  if (refused) LCP(question.messageRow, kMessageColumn, kAnswerColour, Blocks(kMessageWipe));
}
