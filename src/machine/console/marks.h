// SPDX-License-Identifier: GPL-2.0-or-later
// The search of a command's output for a few marks (Escape, the shifts, the bell): a
// comparison a byte, where std::string_view::find_first_of calls the C library's memchr
// over the marks for each byte of the output.
#pragma once

#include <string_view>

namespace machine::console {

inline size_t FindMark(std::string_view bytes, std::string_view marks, size_t from = 0) {
  for (size_t at = from; at < bytes.size(); ++at) {
    for (const char mark : marks) {
      if (bytes[at] == mark) return at;
    }
  }
  return std::string_view::npos;
}

}  // namespace machine::console
