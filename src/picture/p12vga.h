#pragma once

#include <cstdint>
#include <string>

// Draws text at any pixel position in one of twelve layouts, borrowing the glyphs of
// the text font through the scratch cell at row 1, column 1.
void P12VGA(const std::string& text, const int16_t& x, const int16_t& y, const int16_t& colour,
            const int16_t& mode);

// Repairs the scratch cell and draws the shelf's left frame edge; leaves colour 0.
void CORNERFIX();
