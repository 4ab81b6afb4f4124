// Code page 437 glyphs, one byte per glyph row, bit 7 the leftmost pixel.
// Converted at build time from the installed console fonts.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr int kGlyphWidth = 8;

extern const uint8_t kGlyphs8x16[256][16];  // text mode and mode A
extern const uint8_t kGlyphs8x14[256][14];  // mode B

}  // namespace platform
