// SPDX-License-Identifier: GPL-2.0-or-later
// DOS's line input with editing, as the BASIC runtime offers it to INPUT.
#pragma once

#include <string>

namespace machine {

inline constexpr size_t kMaxLine = 255;

enum class Echo : bool { Characters, Asterisks };

// With the keys (--keys) Esc gives the line up rather than erasing it: InputLine throws
// this, and the question it answered is left as if never asked.
struct LineGivenUp {};

// Reads one line at the text cursor, echoed in the text colour, until Enter. The
// cursor is left behind the line's last character, on the row where the line ended.
std::string InputLine(Echo echo);

}  // namespace machine
