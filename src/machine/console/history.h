// SPDX-License-Identifier: GPL-2.0-or-later
// The lines that scrolled off the top of the console's first screen, the latest
// kHistoryLines of them in a ring: what Shift+PgUp and the wheel show again. Lines
// numbered from the first that ever scrolled off keep their number while the ring turns,
// so that a selection stays on its text as more scrolls off.
#pragma once

#include <vterm.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "video/screen.h"

namespace machine::console {

inline constexpr int kHistoryLines = 1000;

class History {
 public:
  // A row of the screen scrolling off.
  void Push(const VTermScreenCell* cells);
  // Lines of text, count of them (printable ASCII, each ended by '\n') scrolling off that the
  // emulator never drew (flood.h), in the cells of blank. They are kept as their text: a flood of
  // lines scrolls off faster than their cells could be written.
  void PushText(std::string_view lines, size_t count, const VTermScreenCell& blank);
  // How many lines ever scrolled off: the number the first row of the screen has.
  uint64_t Total() const { return total_; }
  // How many of them are kept (the latest ones).
  int Size() const { return static_cast<int>(std::min<uint64_t>(total_, kHistoryLines)); }
  // The number is of a line kept.
  bool Keeps(uint64_t number) const { return number < total_ && total_ - number <= kHistoryLines; }
  // The cells of the line of that number, which must be kept.
  const VTermScreenCell* At(uint64_t number) const;

 private:
  using Cells = std::array<VTermScreenCell, kTextColumns>;
  // A line kept as text: its characters in the arena, its blank among the pens, until it
  // is looked at. Small and apart from the cells, so that a flood writes little per line.
  struct Text {
    uint32_t start;
    uint8_t length;
    bool asText;
    uint16_t pen;
  };
  // The arena holds the text of the last kHistoryLines lines of text whatever their
  // lengths: each is at most a row, written whole after the one before (from the start
  // again where it would not fit).
  static constexpr size_t kArena = (kHistoryLines + 2) * kTextColumns;
  // The ring, made at the first line that scrolls off: a console that never scrolls
  // spends nothing.
  void Make();
  // The next line's place in the ring.
  size_t Next();
  std::string_view Skipped(std::string_view lines, size_t count);

  // A line of text becomes cells where it is first looked at.
  mutable std::vector<Cells> cells_;
  mutable std::vector<Text> texts_;
  std::vector<char> arena_;
  size_t arenaAt_ = 0;
  // The blank of each push of text, as many as lines are kept.
  std::vector<VTermScreenCell> pens_;
  int nextPen_ = 0;
  uint64_t total_ = 0;
  // Where in the ring the next line goes: total_ modulo kHistoryLines.
  int next_ = 0;
};

}  // namespace machine::console
