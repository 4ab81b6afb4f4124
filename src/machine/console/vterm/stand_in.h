// SPDX-License-Identifier: GPL-2.0-or-later
// U+FFFD, what most bytes of a stream that is not UTF-8 become, is libvterm 0.1.4's dearest
// character: both of its width tables are searched to their ends for it, and it is the
// next character's test for combining too, some 600 instructions in all, against some
// 300 for a character below U+0300. The console gives the emulator a stand-in of the same
// width, combining with nothing alike, in its place, and the stand-in's own character in
// the stand-in's place, and its screen swaps them back: the emulator acts on the two alike,
// and only the screen's cells ever hold a character.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace machine::console {

inline constexpr uint32_t kReplacementCharacter = 0xFFFD;
// MODIFIER LETTER LOW LEFT ARROW, the last character before the combining marks: rare in
// text, of single width, and the searches for it end at their tables' first entries.
inline constexpr uint32_t kStandIn = 0x02FF;

// The character the emulator is given for c, and the one the screen shows for the
// emulator's c: the two swapped, every other character as it is.
// Random bytes mix U+FFFD with the rest in no order a branch could learn: no branch.
inline constexpr uint32_t Swapped(uint32_t c) {
  const auto either =
      static_cast<uint32_t>(c == kReplacementCharacter) | static_cast<uint32_t>(c == kStandIn);
  return c ^ ((kReplacementCharacter ^ kStandIn) & (0 - either));
}

// Well-formed UTF-8 appended with the two swapped, and the stand-in for U+FFFE and U+FFFF
// too, which libvterm's decoder makes U+FFFD.
void AppendSwapped(std::string& out, std::string_view utf8);

}  // namespace machine::console
