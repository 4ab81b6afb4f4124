// SPDX-License-Identifier: GPL-2.0-or-later
// The console's transcript on standard output: the text the user saw, as UTF-8 lines (the
// lines that scroll off the top and, when the console lets go of the screen, what is left
// on it), not the command's raw stream, so that the journal reads as the screen did and a
// terminal TomeRack was started from gets no control sequence of the command's.
#pragma once

#include <vterm.h>

#include <array>
#include <cstdint>
#include <string_view>

#include "video/codepage.h"
#include "video/screen.h"

namespace machine::console {

class EmulatorScreen;

class Transcript {
 public:
  // A line scrolling off the top of the emulator's screen.
  void LinePushedOff(int columns, const VTermScreenCell* cells);
  // How many lines have scrolled off the top so far.
  uint64_t LinesPushedOff() const { return pushedOff_; }
  // Lines of text that scrolled off the top without the emulator's drawing them (flood.h),
  // each ended by '\n' with no blank before it.
  void TextPushedOff(std::string_view lines);
  // The rows of the screen not written yet, up to the last that holds text; afterwards the
  // screen's lines count as written, also when they scroll off later.
  void WriteScreen(const EmulatorScreen& screen);
  // The lines written so far out of the buffer, once for a chunk of output: a flood of
  // short lines scrolling off is not a system call each.
  void Flush();
  // The screen starts afresh: nothing on it is written yet.
  void ScreenCleared() { writtenRows_ = 0; }

 private:
  // A character's UTF-8, remembered by the character's lowest bits.
  struct Encoded {
    uint32_t character = 0;
    uint32_t length = 1;
    std::array<char, kLongestUtf8> bytes{};
  };
  static constexpr size_t kEncodedRemembered = 2048;

  // The character's UTF-8 at out; the end of what it wrote.
  char* PutCharacter(char* out, uint32_t character);

  // How many rows from the top of the screen are on standard output already.
  int writtenRows_ = 0;
  uint64_t pushedOff_ = 0;
  // Room for the widest row and its line feed, written into without a check each byte:
  // a flood of lines allocates nothing and spends little on each. (A character is written
  // as four bytes, where the last may take one.)
  std::array<char, kTextColumns * VTERM_MAX_CHARS_PER_CELL * kLongestUtf8 + kLongestUtf8> line_;
  // The UTF-8 of each of the first 2048 characters (all of one and two bytes) and U+FFFD: a
  // row of random bytes mixes ASCII, U+FFFD and the rest with no pattern a branch on their
  // lengths could learn.
  std::array<Encoded, kEncodedRemembered> encoded_{};
};

}  // namespace machine::console
