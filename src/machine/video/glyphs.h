// SPDX-License-Identifier: GPL-2.0-or-later
// Code page 437 glyphs, one byte per glyph row, bit 7 the leftmost pixel.
// Converted at build time from the installed console fonts.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace machine {

inline constexpr int kGlyphWidth = 8;

extern const uint8_t kGlyphs8x16[256][16];  // text mode and mode A
extern const uint8_t kGlyphs8x14[256][14];  // mode B

// A glyph row's eight pixels as the bytes of a word, leftmost lowest: 0xFF for ink, 0
// around it. Text and the pixel font write glyphs a row at a time through it.
static_assert(std::endian::native == std::endian::little, "the leftmost pixel is the low byte");
inline constexpr auto kInkBytes = [] {
  std::array<uint64_t, 256> words{};
  for (int bits = 0; bits < 256; ++bits) {
    for (int c = 0; c < kGlyphWidth; ++c) {
      if (bits & (0x80 >> c)) words[bits] |= uint64_t{0xFF} << (8 * c);
    }
  }
  return words;
}();
// Each of a word's eight bytes.
inline constexpr uint64_t kEachByte = 0x0101010101010101;

}  // namespace machine
