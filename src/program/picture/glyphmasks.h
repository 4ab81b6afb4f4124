// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string>

// P12VGA without the round trip through the scratch cell: the ink of every character is
// known from the font, so it is set from masks, in the two layouts the system draws in a
// whole glyph row at a time, and characters wholly off the screen are passed over. The
// scratch cell is left as the last character's print leaves it. False, with nothing
// drawn, where the screen could come out differently from the stepwise routine: outside
// the 640 x 480 mode, whose scratch cell holds exactly one glyph, and where the text
// could reach the scratch cell, whose pixels the routine reads back while it draws.
bool DrawByGlyphMasks(const std::string& text, int x, int y, int colour, int mode);
