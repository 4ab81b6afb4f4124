// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/transcript.h"

#include <cstdio>
#include <string>

#include "console/screen.h"
#include "video/codepage.h"
#include "video/screen.h"

namespace platform::console {

namespace {

// How many rows from the top of the screen are on standard output already.
int writtenRows = 0;
uint64_t pushedOff = 0;
// A wide character's second cell holds no character of its own.
constexpr uint32_t kWideRest = 0xFFFFFFFF;

// The line's blanks at its end are dropped.
void WriteLine(std::string& line) {
  line.erase(line.find_last_not_of(' ') + 1);
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stdout);
}

void AppendCell(std::string& line, const VTermScreenCell& cell) {
  if (cell.chars[0] == kWideRest) return;
  if (cell.chars[0] == 0) {
    line.push_back(' ');
    return;
  }
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
    AppendUtf8(line, cell.chars[i]);
  }
}

std::string Row(int row) {
  std::string line;
  const VTermScreenCell* cells = ScreenRow(row);
  for (int column = 0; column < kTextColumns; ++column) AppendCell(line, cells[column]);
  return line;
}

bool Blank(const std::string& line) {
  return line.find_first_not_of(' ') == std::string::npos;
}

}  // namespace

void LinePushedOff(int columns, const VTermScreenCell* cells) {
  ++pushedOff;
  if (writtenRows > 0) {
    --writtenRows;
    return;
  }
  // One buffer for every line: a flood of them allocates nothing.
  static std::string line;
  line.clear();
  for (int column = 0; column < columns; ++column) AppendCell(line, cells[column]);
  WriteLine(line);
}

uint64_t LinesPushedOff() {
  return pushedOff;
}

void TextPushedOff(std::string_view lines) {
  size_t from = 0;
  for (; writtenRows > 0 && from < lines.size(); --writtenRows) from = lines.find('\n', from) + 1;
  std::fwrite(lines.data() + from, 1, lines.size() - from, stdout);
}

void WriteScreen() {
  int last = kTextModeRows - 1;
  while (last >= writtenRows && Blank(Row(last))) --last;
  for (int row = writtenRows; row <= last; ++row) {
    std::string line = Row(row);
    WriteLine(line);
  }
  if (last >= writtenRows) writtenRows = last + 1;
  std::fflush(stdout);
}

void FlushTranscript() {
  std::fflush(stdout);
}

void ScreenCleared() {
  writtenRows = 0;
}

}  // namespace platform::console
