// Turns the screen memory into the picture a monitor shows: palette applied,
// text cells drawn with their glyphs, blinking in its phase.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/screen.h"

namespace platform {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, row by row
};

// A 6-bit DAC component as 8 bits.
constexpr uint8_t Dac8(uint8_t six) { return static_cast<uint8_t>((six * 255 + 31) / 63); }

// blinkOn: the phase in which blinking text cells show their characters.
void RenderScreen(const Screen& s, bool blinkOn, Picture& out);

// The mouse pointer, drawn on top of a rendered picture with its tip at (x, y).
void DrawPointer(Picture& picture, int x, int y);

}  // namespace platform
