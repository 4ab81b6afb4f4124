// SPDX-License-Identifier: GPL-2.0-or-later
// The console's transcript on standard output: the text the user saw, as UTF-8 lines (the
// lines that scroll off the top and, when the console lets go of the screen, what is left
// on it), not the command's raw stream, so that the journal reads as the screen did and a
// terminal TomeRack was started from gets no control sequence of the command's.
#pragma once

#include <vterm.h>

namespace platform::console {

// A line scrolling off the top of the emulator's screen.
void LinePushedOff(int columns, const VTermScreenCell* cells);
// The rows of the screen not written yet, up to the last that holds text; afterwards the
// screen's lines count as written, also when they scroll off later.
void WriteScreen(VTermScreen* screen);
// The lines written so far out of the buffer, once for a chunk of output: a flood of
// short lines scrolling off is not a system call each.
void FlushTranscript();
// The screen starts afresh: nothing on it is written yet.
void ScreenCleared();

}  // namespace platform::console
