// SPDX-License-Identifier: GPL-2.0-or-later
// The emphasis of a terminal's cell as a VGA text console shows it, after the Linux
// console: a text mode has no bold, underline or italic face, so each is a colour.
#pragma once

#include <vterm.h>

#include <cstdint>

namespace machine::console {

// The VGA attribute byte (ink bits 0-3, background bits 4-7, blinking off) of a cell of
// the emulator's screen. Bold brightens the ink (light grey to white, the eight colours to
// their bright halves); underline draws in cyan, italic in green, dim in dark grey
// (corrections.h); reverse swaps ink and background; blink brightens the background, as
// the attribute's blink bit does with blinking off; concealed text is ink as the paper.
uint8_t CellAttribute(VTermState* state, const VTermScreenCell& cell);

}  // namespace machine::console
