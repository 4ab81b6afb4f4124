// SPDX-License-Identifier: GPL-2.0-or-later
// A flood of short lines (`yes`, a build's log) at the foot of the screen. libvterm moves
// its whole screen buffer up at every line feed there and builds each line scrolling off
// cell by cell; of a run of such lines only the last screenful is ever seen. The lines
// before it skip the emulator and go to the transcript as the text they are, when the
// emulator provably ends as the whole run would leave it.
#pragma once

#include <vterm.h>

#include "console/vterm/corrections.h"

namespace machine::console {

class EmulatorScreen;
class Transcript;

// Writes the corrected bytes of a read (corrections.h) to the emulator, with the plain lines
// among them, and U+FFFD's stand-in where it lasts; the lines left out go to the screen's
// history and the transcript.
void WriteToEmulator(VTerm* vt, EmulatorScreen& screen, Transcript& transcript,
                     const Corrections& corrections);

}  // namespace machine::console
