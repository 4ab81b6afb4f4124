// SPDX-License-Identifier: GPL-2.0-or-later
#include "config/question.h"

#include <vector>

#include "input/keyboard.h"
#include "panels/lcp.h"
#include "panels/lcpi.h"
#include "panels/showtime.h"
#include "picture/monitor.h"
#include "picture/p12vga.h"
#include "runtime/program.h"
#include "time/timer.h"
#include "video/screen.h"

namespace {

constexpr char kFullBlock = '\xDB';
constexpr int16_t kAnswerColour = 9;
// Messages start where the system's own do, just inside the window's left edge; the
// wipe from column 35 covers fourteen characters of them and stays inside the window.
constexpr int16_t kMessageColumn = 35;
constexpr int16_t kMessageWipe = 15;
constexpr int16_t kCellHeight = 16;

// What the picture showed from the question's row down, before the answer was typed.
struct Underneath {
  int16_t firstRow;
  std::vector<uint8_t> pixels;  // row by row, kScreenWidth a pixel row
};

Underneath TakeUnderneath(int16_t row) {
  Underneath under{row, {}};
  const int top = machine::CellHeight() * (row - 1);
  for (int y = top; y < machine::ScreenHeight(); ++y) {
    for (int x = 0; x < machine::kScreenWidth; ++x) {
      under.pixels.push_back(static_cast<uint8_t>(machine::Point(x, y)));
    }
  }
  return under;
}

// Every cell from (row, column) on that the answer's line drew (its prompt, its
// characters, a "Redo from start" and the prompts after it, wherever they wrapped to)
// shows again what it showed before.
void Uncover(const Underneath& under, int16_t row, int16_t column) {
  const int cellHeight = machine::CellHeight();
  const int top = cellHeight * (under.firstRow - 1);
  const auto before = [&](int x, int y) {
    return under.pixels[static_cast<size_t>(y - top) * machine::kScreenWidth + x];
  };
  for (int r = row; r <= machine::TextRows(); ++r) {
    for (int c = r == row ? column : 1; c <= machine::kTextColumns; ++c) {
      const int x0 = (c - 1) * 8, y0 = (r - 1) * cellHeight;
      for (int y = y0; y < y0 + cellHeight; ++y) {
        for (int x = x0; x < x0 + 8; ++x) {
          if (machine::Point(x, y) != before(x, y)) machine::PSet(x, y, before(x, y));
        }
      }
    }
  }
}

// What the answer's line drew from the question's cell on shows again what it showed
// before, as when an answer is refused.
void Withdraw(const Question& question, const Underneath& under) {
  LCP(question.row, question.column, kAnswerColour, Blocks(question.refusedWipe));
  Uncover(under, question.row, static_cast<int16_t>(question.column + question.refusedWipe));
}

void WipeMessage(const Question& question) {
  LCP(question.messageRow, kMessageColumn, kAnswerColour, Blocks(kMessageWipe));
}

void ShowMessage(const Question& question) {
  const auto y = static_cast<int16_t>(kCellHeight * (question.messageRow - 1));
  P12VGA(question.message, kMonitorX, y, 0, 9);
  CORNERFIX();
}

}  // namespace

std::string Blocks(int16_t n) {
  return std::string(static_cast<size_t>(n), kFullBlock);
}

void Ask(const Question& question, std::string& answer) {
  using machine::CheckPoint;
  bool refused = false;
  for (;;) {
    machine::Pause(1);
    CheckPoint();
    const Underneath under = TakeUnderneath(question.row);
    try {
      LCPI(question.row, question.column, kAnswerColour, answer, question.echo);
    } catch (const machine::LineGivenUp&) {
      Withdraw(question, under);
      if (refused) WipeMessage(question);
      throw;
    }
    CheckPoint();
    if (question.keepable(answer)) break;
    Withdraw(question, under);
    ShowMessage(question);
    CheckPoint();
    refused = true;
  }
  if (refused) WipeMessage(question);
}

bool EnterOrEsc() {
  for (;;) {
    machine::CheckPoint();
    ShowRoomClock();
    const std::string key = machine::Inkey();
    if (key == "\r") return true;
    if (key == "\x1b") return false;
    if (key.empty()) machine::Idle();
  }
}
