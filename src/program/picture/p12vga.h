// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <string>

// Draws text at any pixel position in one of twelve layouts, borrowing the glyphs of
// the text font through the scratch cell at row 1, column 1.
void P12VGA(const std::string& text, const int16_t& x, const int16_t& y, const int16_t& colour,
            const int16_t& mode);

// The two layouts the system draws in: turned a quarter turn counter-clockwise, reading
// upwards from the anchor (the spines), and left to right (everything else).
inline constexpr int16_t kUpwards = 1;
inline constexpr int16_t kLeftToRight = 9;

// Repairs the scratch cell and draws the shelf's left frame edge; leaves colour 0.
void CORNERFIX();
