// SPDX-License-Identifier: GPL-2.0-or-later
// Turns the screen memory into the picture a monitor shows: palette applied,
// text cells drawn with their glyphs, blinking in its phase.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "video/screen.h"

namespace machine {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, row by row
};

// A 6-bit DAC component as 8 bits.
constexpr uint8_t Dac8(uint8_t six) {
  return static_cast<uint8_t>((six * 255 + 31) / 63);
}

// blinkOn: the phase in which blinking text cells show their characters.
void RenderScreen(const Screen& s, bool blinkOn, Picture& out);
// The picture made the size of the screen's mode, its pixels left as they were.
void SizePicture(const Screen& s, Picture& out);

// The mouse pointer, drawn on top of a rendered picture with its tip at (x, y).
inline constexpr int kPointerHeight = 16;
void DrawPointer(Picture& picture, int x, int y);

struct PointerTip {
  int x, y;
  bool operator==(const PointerTip&) const = default;
};

// Picture rows first to last; empty when first > last.
struct RowBand {
  int first = 0;
  int last = -1;
  bool Empty() const { return first > last; }
  bool operator==(const RowBand&) const = default;
};

// The screen as the last present showed it, kept to find what the next one must render.
struct ShownScreen {
  bool valid = false;
  Screen screen;
  bool blinkOn = true;
  std::optional<PointerTip> pointer;
};

// Bands of picture rows, top to bottom, apart from each other.
using RowBands = std::vector<RowBand>;

// Renders into the picture the rows in which the screen, the blink phase or the pointer
// differ from what was shown, the pointer on top, and makes them what is shown; every
// row when the mode or the palette changed or nothing was shown yet. Returns the bands
// of rows rendered, none when nothing changed: the clock and the pointer at the other
// end of the screen are two bands, not the rows between them.
RowBands RenderChanges(const Screen& s, bool blinkOn, std::optional<PointerTip> pointer,
                       Picture& out, ShownScreen& shown);

// From the first band's first row to the last band's last.
RowBand Span(const RowBands& bands);

}  // namespace machine
