// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/transcript.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/screen.h"
#include "runtime/speech.h"
#include "video/codepage.h"
#include "video/screen.h"

namespace machine::console {

namespace {

// A wide character's second cell holds no character of its own.
constexpr uint32_t kWideRest = 0xFFFFFFFF;

// The line's blanks at its end are dropped.
void WriteLine(std::string& line) {
  line.erase(line.find_last_not_of(' ') + 1);
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stdout);
  HearLines(line);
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

std::string Row(const EmulatorScreen& screen, int row) {
  std::string line;
  const VTermScreenCell* cells = screen.Row(row);
  for (int column = 0; column < kTextColumns; ++column) AppendCell(line, cells[column]);
  return line;
}

bool Blank(const std::string& line) {
  return line.find_first_not_of(' ') == std::string::npos;
}

}  // namespace

// Four bytes are written always.
char* Transcript::PutCharacter(char* out, uint32_t character) {
  Encoded& slot = encoded_[character & (kEncodedRemembered - 1)];
  if (slot.character != character) {
    slot.character = character;
    slot.length = static_cast<uint32_t>(PutUtf8(character, slot.bytes.data()));
  }
  std::memcpy(out, slot.bytes.data(), kLongestUtf8);
  return out + slot.length;
}

void Transcript::LinePushedOff(int columns, const VTermScreenCell* cells) {
  ++pushedOff_;
  if (writtenRows_ > 0) {
    --writtenRows_;
    return;
  }
  char* end = line_.data();
  char* text = end;  // after the last character that is not a blank
  for (int column = 0; column < columns && column < kTextColumns; ++column) {
    const VTermScreenCell& cell = cells[column];
    const uint32_t first = cell.chars[0];
    // Most cells hold one character or none, ASCII and U+FFFD mixed in no order a branch
    // could learn: those take no branch but the table's.
    if (cell.chars[1] != 0 || first == kWideRest) [[unlikely]] {
      if (first == kWideRest) continue;
      for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
        end = PutCharacter(end, cell.chars[i]);
      }
      if (end[-1] != ' ') text = end;
      continue;
    }
    end = PutCharacter(end, first == 0 ? ' ' : first);
    text = first > ' ' ? end : text;
  }
  *text++ = '\n';
  std::fwrite(line_.data(), 1, text - line_.data(), stdout);
  HearLines({line_.data(), static_cast<size_t>(text - line_.data())});
}

void Transcript::TextPushedOff(std::string_view lines) {
  size_t from = 0;
  for (; writtenRows_ > 0 && from < lines.size(); --writtenRows_) {
    from = lines.find('\n', from) + 1;
  }
  std::fwrite(lines.data() + from, 1, lines.size() - from, stdout);
  HearLines(lines.substr(from));
}

void Transcript::WriteScreen(const EmulatorScreen& screen) {
  int last = kTextModeRows - 1;
  while (last >= writtenRows_ && Blank(Row(screen, last))) --last;
  for (int row = writtenRows_; row <= last; ++row) {
    std::string line = Row(screen, row);
    WriteLine(line);
  }
  if (last >= writtenRows_) writtenRows_ = last + 1;
  std::fflush(stdout);
}

void Transcript::Flush() {
  std::fflush(stdout);
  SayHeard();
}

}  // namespace machine::console
