// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/history.h"

#include <algorithm>

namespace machine::console {

void History::Make() {
  if (!cells_.empty()) return;
  cells_.resize(kHistoryLines);
  texts_.resize(kHistoryLines);
  arena_.resize(kArena);
  pens_.resize(kHistoryLines);
}

size_t History::Next() {
  Make();
  const auto at = static_cast<size_t>(next_);
  ++total_;
  next_ = next_ + 1 == kHistoryLines ? 0 : next_ + 1;
  return at;
}

void History::Push(const VTermScreenCell* cells) {
  const size_t at = Next();
  std::copy(cells, cells + kTextColumns, cells_[at].begin());
  texts_[at].asText = false;
}

// Of more lines than the ring keeps, the first are counted, never read. The start of the
// last kept is found from the end.
std::string_view History::Skipped(std::string_view lines, size_t count) {
  if (count <= kHistoryLines) return lines;
  const size_t skipped = count - kHistoryLines;
  total_ += skipped;
  next_ = static_cast<int>((next_ + skipped) % kHistoryLines);
  // Back from the last line's end to the end of the line before the first kept.
  size_t at = lines.size() - 1;
  for (int ends = 0; ends < kHistoryLines;) {
    if (lines[--at] == '\n') ++ends;
  }
  return lines.substr(at + 1);
}

// Each line's characters go straight into the arena as they are read: the lines of a
// flood are short, and a search for each one's end would cost more than the copy.
void History::PushText(std::string_view lines, size_t count, const VTermScreenCell& blank) {
  if (lines.empty()) return;
  Make();
  lines = Skipped(lines, count);
  const auto pen = static_cast<uint16_t>(nextPen_);
  pens_[pen] = blank;
  nextPen_ = nextPen_ + 1 == kHistoryLines ? 0 : nextPen_ + 1;
  if (arenaAt_ + kTextColumns > kArena) arenaAt_ = 0;
  size_t lineStart = arenaAt_;
  for (const char c : lines) {
    if (c != '\n') {
      if (arenaAt_ - lineStart < kTextColumns) arena_[arenaAt_++] = c;
      continue;
    }
    texts_[Next()] = {static_cast<uint32_t>(lineStart), static_cast<uint8_t>(arenaAt_ - lineStart),
                      true, pen};
    if (arenaAt_ + kTextColumns > kArena) arenaAt_ = 0;
    lineStart = arenaAt_;
  }
}

const VTermScreenCell* History::At(uint64_t number) const {
  const size_t at = number % kHistoryLines;
  Text& line = texts_[at];
  Cells& cells = cells_[at];
  if (line.asText) {
    cells.fill(pens_[line.pen]);
    for (int column = 0; column < line.length; ++column) {
      cells[column].chars[0] = static_cast<unsigned char>(arena_[line.start + column]);
    }
    line.asText = false;
  }
  return cells.data();
}

}  // namespace machine::console
