// SPDX-License-Identifier: GPL-2.0-or-later
// Corrections in front of the terminal emulator for what libvterm 0.1.4 does otherwise
// than xterm, and for the emphasis it does not keep:
// - a cursor restore (ESC 8) does not restore the character sets saved with the cursor
//   (ESC 7): the designations in force at the save are given again after the restore;
// - a scrolling region of one line or less (ESC[0;1r) is taken, and output then piles up
//   on that line: xterm ignores it, and so is it left out here;
// - the switch between 80 and 132 columns (ESC[?3h, ESC[?3l) does not clear the screen:
//   the screen stays 80 columns wide, and is cleared, the region reset and the cursor
//   home, as xterm does;
// - dim (SGR 2) and concealed (SGR 8) text have no attribute of libvterm's: they travel in
//   the cell's font number (SGR 10 to 13), which nothing else here shows.
#pragma once

#include <string>
#include <string_view>

namespace machine::console {

// The emulator's font number for dim and for concealed text, as bits.
inline constexpr int kDimFont = 1;
inline constexpr int kConcealedFont = 2;

// Bytes for the emulator, corrected; a sequence cut between two calls is corrected whole.
std::string Corrected(std::string_view bytes);
// Where in the bytes Corrected last returned the character set in GL is ASCII from, to
// their end (their size when it is not ASCII at their end).
size_t AsciiFrom();
// Forgets the state of the stream: the terminal is reset.
void ResetCorrections();

}  // namespace machine::console
