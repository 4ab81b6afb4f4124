// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal's view and selection: the history above the live screen shown again, and
// cells selected in it for other programs to paste, as xterm selects them.
#include <algorithm>
#include <string>

#include "console/terminal.h"
#include "video/codepage.h"
#include "video/screen.h"

namespace machine::console {

namespace {

constexpr uint32_t kAllRows = (uint32_t{1} << kTextModeRows) - 1;
// A wide character's second cell holds no character of its own.
constexpr uint32_t kWideRest = 0xFFFFFFFF;

// A line's cells as text, the blanks at its end left out.
void AppendCells(const VTermScreenCell* cells, int from, int to, std::string& text) {
  const size_t start = text.size();
  for (int column = from; column < to; ++column) {
    const VTermScreenCell& cell = cells[column];
    if (cell.chars[0] == kWideRest) continue;
    if (cell.chars[0] == 0) text.push_back(' ');
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
      AppendUtf8(text, cell.chars[i]);
    }
  }
  const size_t end = text.find_last_not_of(' ');
  text.resize(end == std::string::npos || end < start ? start : end + 1);
}

}  // namespace

const VTermScreenCell* Terminal::LineCells(uint64_t line) const {
  const History& history = screen_.Scrolled();
  if (line >= history.Total()) return screen_.Row(static_cast<int>(line - history.Total()));
  return history.At(line);
}

void Terminal::Redraw() {
  redrawn_ = kAllRows;
  // The text mode is drawn only while it is the terminal's.
  if (screen.changes == drawnChanges_) DrawChanges();
}

void Terminal::ScrollView(int lines) {
  const int back = std::clamp(back_ + lines, 0, screen_.Scrolled().Size());
  if (back == back_) return;
  back_ = back;
  screen.typingCursor = TypingCursor();
  Redraw();
}

void Terminal::LiveView() {
  ScrollView(-back_);
}

Terminal::Mark Terminal::MarkAt(int row, int column) const {
  return {TopLine() + std::clamp(row, 0, kTextModeRows - 1),
          std::clamp(column, 0, kTextColumns - 1)};
}

void Terminal::StartSelection(int row, int column) {
  anchor_ = reach_ = MarkAt(row, column);
  selecting_ = true;
  if (std::exchange(selected_, false)) Redraw();
}

void Terminal::ExtendSelection(int row, int column) {
  const Mark reach = MarkAt(row, column);
  if (selected_ && reach == reach_) return;
  reach_ = reach;
  selected_ = true;
  Redraw();
}

std::pair<int, int> Terminal::SelectedColumns(uint64_t line) const {
  if (!selected_) return {0, 0};
  const auto [first, last] = std::minmax(anchor_, reach_);
  if (line < first.line || line > last.line) return {0, 0};
  return {line == first.line ? first.column : 0,
          line == last.line ? last.column + 1 : kTextColumns};
}

// Lines of the history the ring has let go of since the selection was made are left out.
std::string Terminal::SelectedText() const {
  std::string text;
  if (!selected_) return text;
  const auto [first, last] = std::minmax(anchor_, reach_);
  const History& history = screen_.Scrolled();
  for (uint64_t line = first.line; line <= last.line; ++line) {
    if (line < history.Total() && !history.Keeps(line)) continue;
    const auto [from, to] = SelectedColumns(line);
    AppendCells(LineCells(line), from, to, text);
    if (line != last.line) text.push_back('\n');
  }
  return text;
}

}  // namespace machine::console
