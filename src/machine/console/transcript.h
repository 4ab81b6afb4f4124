// SPDX-License-Identifier: GPL-2.0-or-later
// The console's transcript on standard output: the text the user saw, as UTF-8 lines (the
// lines that scroll off the top and, when the console lets go of the screen, what is left
// on it), not the command's raw stream, so that the journal reads as the screen did and a
// terminal TomeRack was started from gets no control sequence of the command's.
#pragma once

#include <vterm.h>

#include <cstdint>
#include <string_view>

namespace machine::console {

// A line scrolling off the top of the emulator's screen.
void LinePushedOff(int columns, const VTermScreenCell* cells);
// How many lines have scrolled off the top so far.
uint64_t LinesPushedOff();
// Lines of text that scrolled off the top without the emulator's drawing them (flood.h),
// each ended by '\n' with no blank before it.
void TextPushedOff(std::string_view lines);
// The rows of the screen not written yet, up to the last that holds text; afterwards the
// screen's lines count as written, also when they scroll off later.
void WriteScreen();
// The lines written so far out of the buffer, once for a chunk of output: a flood of
// short lines scrolling off is not a system call each.
void FlushTranscript();
// The screen starts afresh: nothing on it is written yet.
void ScreenCleared();

}  // namespace machine::console
