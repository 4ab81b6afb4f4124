// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/history.h"

#include <algorithm>

namespace machine::console {

History::Line& History::Next() {
  if (lines_.empty()) lines_.resize(kHistoryLines);
  return lines_[total_++ % kHistoryLines];
}

void History::Push(const VTermScreenCell* cells) {
  Line& line = Next();
  std::copy(cells, cells + kTextColumns, line.begin());
}

void History::PushText(std::string_view text, const VTermScreenCell& blank) {
  Line& line = Next();
  line.fill(blank);
  const size_t shown = std::min<size_t>(text.size(), kTextColumns);
  for (size_t column = 0; column < shown; ++column) {
    line[column].chars[0] = static_cast<unsigned char>(text[column]);
  }
}

}  // namespace machine::console
