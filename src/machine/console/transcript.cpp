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

std::string Row(int row) {
  std::string line;
  const VTermScreenCell* cells = ScreenRow(row);
  for (int column = 0; column < kTextColumns; ++column) AppendCell(line, cells[column]);
  return line;
}

// The character's UTF-8 at out, remembered for each of the first 2048 characters (all of
// one and two bytes) and U+FFFD: a row of random bytes mixes ASCII, U+FFFD and the rest
// with no pattern a branch on their lengths could learn. Four bytes are written always.
char* PutCharacter(char* out, uint32_t character) {
  struct Encoded {
    uint32_t character = 0;
    uint32_t length = 1;
    std::array<char, kLongestUtf8> bytes{};
  };
  static std::array<Encoded, 2048> seen{};
  Encoded& slot = seen[character & 0x7FF];
  if (slot.character != character) {
    slot.character = character;
    slot.length = static_cast<uint32_t>(PutUtf8(character, slot.bytes.data()));
  }
  std::memcpy(out, slot.bytes.data(), kLongestUtf8);
  return out + slot.length;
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
  // Room for the widest row and its line feed, written into without a check each byte:
  // a flood of lines allocates nothing and spends little on each.
  // (PutCharacter writes four bytes, where the last character may take one.)
  static std::array<char, kTextColumns * VTERM_MAX_CHARS_PER_CELL * kLongestUtf8 + kLongestUtf8>
      line;
  char* end = line.data();
  char* text = end;  // after the last character that is not a blank
  for (int column = 0; column < columns && column < kTextColumns; ++column) {
    const VTermScreenCell& cell = cells[column];
    const uint32_t first = cell.chars[0];
    // Most cells hold one ASCII character or none.
    if (first < 0x80 && (first == 0 || cell.chars[1] == 0)) {
      *end++ = first == 0 ? ' ' : static_cast<char>(first);
      if (first > ' ') text = end;
      continue;
    }
    if (first == kWideRest) continue;
    end = PutCharacter(end, first);
    for (int i = 1; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
      end = PutCharacter(end, cell.chars[i]);
    }
    if (end[-1] != ' ') text = end;
  }
  *text++ = '\n';
  std::fwrite(line.data(), 1, text - line.data(), stdout);
  HearLines({line.data(), static_cast<size_t>(text - line.data())});
}

uint64_t LinesPushedOff() {
  return pushedOff;
}

void TextPushedOff(std::string_view lines) {
  size_t from = 0;
  for (; writtenRows > 0 && from < lines.size(); --writtenRows) from = lines.find('\n', from) + 1;
  std::fwrite(lines.data() + from, 1, lines.size() - from, stdout);
  HearLines(lines.substr(from));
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
  SayHeard();
}

void ScreenCleared() {
  writtenRows = 0;
}

}  // namespace machine::console
