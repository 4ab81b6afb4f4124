// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/vterm/attributes.h"

#include <array>
#include <utility>

#include "console/vterm/corrections.h"
#include "present/render.h"
#include "video/screen.h"

namespace machine::console {

namespace {

constexpr uint8_t kDefaultInk = 7;
constexpr uint8_t kDefaultPaper = 0;
// The Linux console's colours for the faces it cannot draw (its ulcolor and itcolor).
constexpr uint8_t kUnderlineInk = 3;  // cyan
constexpr uint8_t kItalicInk = 2;     // green
constexpr uint8_t kDimInk = 8;        // dark grey (its halfcolor)
// The second, bright half of the sixteen colours.
constexpr uint8_t kBright = 8;
constexpr uint8_t kColourBits = 0x0F;

// The terminal's sixteen colours come in ANSI order (black, red, green, yellow, blue,
// magenta, cyan, white, then the bright ones); the VGA numbers them blue first.
constexpr std::array<uint8_t, 16> kAnsiToVga{0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
constexpr int kAnsiColours = 16;

// A colour beyond the sixteen as the nearest of the palette's.
uint8_t Nearest(VTermState* state, VTermColor colour) {
  vterm_state_convert_color_to_rgb(state, &colour);
  int best = 0;
  int bestDistance = 1 << 30;
  for (int a = 0; a < kAttributes; ++a) {
    const Rgb6& c = screen.palette[a];
    const int dr = Dac8(c.red) - colour.rgb.red;
    const int dg = Dac8(c.green) - colour.rgb.green;
    const int db = Dac8(c.blue) - colour.rgb.blue;
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      best = a;
      bestDistance = distance;
    }
  }
  return static_cast<uint8_t>(best);
}

// A cell's colour as one of the sixteen; the fallback for the terminal's default.
uint8_t Colour(VTermState* state, const VTermColor& colour, bool isDefault, uint8_t fallback) {
  if (isDefault) return fallback;
  if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx < kAnsiColours) {
    return kAnsiToVga[colour.indexed.idx];
  }
  return Nearest(state, colour);
}

bool EightColours(const VTermColor& colour, bool isDefault) {
  return isDefault || (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx < kBright);
}

}  // namespace

uint8_t CellAttribute(VTermState* state, const VTermScreenCell& cell) {
  const bool defaultInk = VTERM_COLOR_IS_DEFAULT_FG(&cell.fg);
  uint8_t ink = Colour(state, cell.fg, defaultInk, kDefaultInk);
  uint8_t paper = Colour(state, cell.bg, VTERM_COLOR_IS_DEFAULT_BG(&cell.bg), kDefaultPaper);
  const bool dim = (cell.attrs.font & kDimFont) != 0;
  if (cell.attrs.italic) {
    ink = kItalicInk;
  } else if (cell.attrs.underline != 0) {
    ink = kUnderlineInk;
  } else if (dim) {
    ink = kDimInk;
  }
  // Bold brightens the eight colours only; a colour chosen bright or from the 256 stays.
  const bool brightens =
      cell.attrs.italic || cell.attrs.underline != 0 || (!dim && EightColours(cell.fg, defaultInk));
  if (cell.attrs.bold && brightens) ink |= kBright;
  if (cell.attrs.reverse) std::swap(ink, paper);
  if (cell.attrs.blink) paper |= kBright;
  if ((cell.attrs.font & kConcealedFont) != 0) ink = paper;
  return static_cast<uint8_t>((ink & kColourBits) | (paper & kColourBits) << 4);
}

}  // namespace machine::console
