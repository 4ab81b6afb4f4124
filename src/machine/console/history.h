// SPDX-License-Identifier: GPL-2.0-or-later
// The lines that scrolled off the top of the console's first screen, as their cells, the
// latest kHistoryLines of them in a ring: what Shift+PgUp and the wheel show again. Lines
// numbered from the first that ever scrolled off keep their number while the ring turns,
// so that a selection stays on its text as more scrolls off.
#pragma once

#include <vterm.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "video/screen.h"

namespace machine::console {

inline constexpr int kHistoryLines = 1000;

class History {
 public:
  using Line = std::array<VTermScreenCell, kTextColumns>;

  // A row of the screen scrolling off.
  void Push(const VTermScreenCell* cells);
  // A line of text (printable ASCII) scrolling off that the emulator never drew (flood.h),
  // in the cells of blank.
  void PushText(std::string_view text, const VTermScreenCell& blank);
  // How many lines ever scrolled off: the number the first row of the screen has.
  uint64_t Total() const { return total_; }
  // How many of them are kept (the latest ones).
  int Size() const { return static_cast<int>(std::min<uint64_t>(total_, kHistoryLines)); }
  // The line of that number, which must be kept.
  const VTermScreenCell* At(uint64_t number) const { return lines_[number % kHistoryLines].data(); }
  // The number is of a line kept.
  bool Keeps(uint64_t number) const { return number < total_ && total_ - number <= kHistoryLines; }

 private:
  Line& Next();

  // Made at the first line that scrolls off: a console that never scrolls spends nothing.
  std::vector<Line> lines_;
  uint64_t total_ = 0;
};

}  // namespace machine::console
