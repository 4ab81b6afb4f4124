// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture/glyphmasks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "picture/layouts.h"
#include "picture/p12vga.h"
#include "video/glyphs.h"
#include "video/screen.h"

namespace {

using machine::kScreenWidth;
using machine::screen;
constexpr int kScreenHeight = machine::kMaxScreenHeight;
// Also the scratch cell's right and bottom edges.
constexpr int kLastGlyphColumn = kGlyphColumns - 1;
constexpr int kLastGlyphRow = kGlyphRows - 1;

// Inclusive bounds along one axis.
struct Span {
  int64_t first, last;
};

int64_t FloorDiv(int64_t a, int64_t d) {
  return a >= 0 ? a / d : -((-a + d - 1) / d);
}

int64_t CeilDiv(int64_t a, int64_t d) {
  return -FloorDiv(-a, d);
}

// Where the pixels of a character's glyph may land along one axis, for i = 0: the glyph's
// corners, and the twin pixel of a doubled layout.
Span Reach(int anchor, int perColumn, int perRow, int constant, int twin) {
  const int columns = perColumn * kLastGlyphColumn;
  const int rows = perRow * kLastGlyphRow;
  const int at = anchor + constant;
  return {at + std::min(columns, 0) + std::min(rows, 0),
          at + std::max(columns, 0) + std::max(rows, 0) + twin};
}

// The characters i whose reach, moved on by step * i, meets 0 to size - 1.
Span Meeting(Span reach, int step, int64_t size) {
  if (step == 0) {
    const bool meets = reach.last >= 0 && reach.first < size;
    return meets ? Span{INT64_MIN / 2, INT64_MAX / 2} : Span{1, 0};
  }
  if (step > 0) return {CeilDiv(-reach.last, step), FloorDiv(size - 1 - reach.first, step)};
  return {CeilDiv(reach.first - (size - 1), -step), FloorDiv(reach.last, -step)};
}

// The reach of characters first to last together.
Span Along(Span reach, int step, Span characters) {
  return {reach.first + std::min(step * characters.first, step * characters.last),
          reach.last + std::max(step * characters.first, step * characters.last)};
}

uint8_t Character(const std::string& text, int64_t i) {
  return static_cast<uint8_t>(text[static_cast<size_t>(i - 1)]);
}

// A glyph turned a quarter turn counter-clockwise: for each glyph column, the ink of
// glyph rows 0-7 and 8-15 as the bytes of two words, from left to right.
struct TurnedColumn {
  uint64_t near, far;
};
using TurnedGlyph = std::array<TurnedColumn, kGlyphColumns>;

const std::array<TurnedGlyph, 256>& TurnedGlyphs() {
  static const auto turned = [] {
    std::array<TurnedGlyph, 256> table{};
    for (int ch = 0; ch < 256; ++ch) {
      for (int c = 0; c < kGlyphColumns; ++c) {
        uint8_t near = 0;
        uint8_t far = 0;
        for (int r = 0; r < kGlyphRows; ++r) {
          if ((machine::kGlyphs8x16[ch][r] & (0x80 >> c)) == 0) continue;
          uint8_t& half = r < 8 ? near : far;
          half = static_cast<uint8_t>(half | 0x80 >> (r % 8));
        }
        table[ch][c] = {machine::kInkBytes[near], machine::kInkBytes[far]};
      }
    }
    return table;
  }();
  return turned;
}

// Eight pixels from `at`: those under the mask's bytes take the ink, the others stay.
void Blend(uint8_t* at, uint64_t mask, uint64_t ink) {
  uint64_t pixels;
  std::memcpy(&pixels, at, sizeof pixels);
  pixels = (pixels & ~mask) | (ink & mask);
  std::memcpy(at, &pixels, sizeof pixels);
}

// Sixteen pixels from `at`, the two words of a turned glyph's column.
void Blend(uint8_t* at, const TurnedColumn& mask, uint64_t ink) {
  uint64_t pixels[2];
  std::memcpy(pixels, at, sizeof pixels);
  pixels[0] = (pixels[0] & ~mask.near) | (ink & mask.near);
  pixels[1] = (pixels[1] & ~mask.far) | (ink & mask.far);
  std::memcpy(at, pixels, sizeof pixels);
}

uint8_t* PixelsAt(int x, int y) {
  return &screen.pixels[static_cast<size_t>(y) * kScreenWidth + x];
}

bool OnScreenRow(int y) {
  return y >= 0 && y < kScreenHeight;
}

// Any layout, a pixel at a time, clipped.
void SetGlyph(uint8_t ch, int i, int x, int y, int colour, const Layout& layout) {
  const uint8_t* glyph = machine::kGlyphs8x16[ch];
  for (int c = 0; c < kGlyphColumns; ++c) {
    for (int r = 0; r < kGlyphRows; ++r) {
      if ((glyph[r] & (0x80 >> c)) == 0) continue;
      const int px = layout.X(x, i, c, r);
      const int py = layout.Y(y, i, c, r);
      for (int n = 0; n < layout.pixels; ++n) {
        machine::PSet(px + n * layout.twinX, py + n * layout.twinY, colour);
      }
    }
  }
}

// Sideways on a spine, the characters shown: glyph column c of character i is the screen
// row y + 8 - 8i - c, glyph rows 0-15 run from x to the right.
void SetUpwards(const std::string& text, Span shown, int x, int y, uint64_t ink) {
  static const std::array<TurnedGlyph, 256>& glyphs = TurnedGlyphs();
  for (int64_t i = shown.first; i <= shown.last; ++i) {
    const TurnedGlyph& turned = glyphs[Character(text, i)];
    const int bottom = y + 8 - 8 * static_cast<int>(i);  // the screen row of glyph column 0
    const int first = std::max(0, bottom - (kScreenHeight - 1));
    const int last = std::min(kLastGlyphColumn, bottom);
    uint8_t* at = PixelsAt(x, bottom - first);
    for (int c = first; c <= last; ++c, at -= kScreenWidth) Blend(at, turned[c], ink);
  }
}

// Left to right: the glyph upright, its left edge at x + 8i.
void SetLeftToRight(uint8_t ch, int left, int y, uint64_t ink) {
  const uint8_t* glyph = machine::kGlyphs8x16[ch];
  for (int r = 0; r < kGlyphRows; ++r) {
    if (OnScreenRow(y + r)) Blend(PixelsAt(left, y + r), machine::kInkBytes[glyph[r]], ink);
  }
}

uint64_t Ink(int colour) {
  return static_cast<uint64_t>(colour & 0x0F) * machine::kEachByte;
}

void SetCharacter(uint8_t ch, int i, int x, int y, int colour, int mode) {
  const int left = x + 8 * i;
  const uint64_t ink = Ink(colour);
  if (mode == kLeftToRight && left >= 0 && left + kLastGlyphColumn < kScreenWidth) {
    SetLeftToRight(ch, left, y, ink);
  } else {
    SetGlyph(ch, i, x, y, colour, LayoutOf(mode));
  }
}

}  // namespace

bool DrawByGlyphMasks(const std::string& text, int x, int y, int colour, int mode) {
  if (text.empty()) return true;
  if (screen.mode != machine::ScreenMode::A) return false;
  const Layout& layout = LayoutOf(mode);
  const int twinX = layout.pixels > 1 ? layout.twinX : 0;
  const int twinY = layout.pixels > 1 ? layout.twinY : 0;
  const Span reachX = Reach(x, layout.xc, layout.xr, layout.xk, twinX);
  const Span reachY = Reach(y, layout.yc, layout.yr, layout.yk, twinY);
  const Span acrossX = Meeting(reachX, layout.xi, kScreenWidth);
  const Span acrossY = Meeting(reachY, layout.yi, kScreenHeight);
  const Span shown{std::max({int64_t{1}, acrossX.first, acrossY.first}),
                   std::min({static_cast<int64_t>(text.size()), acrossX.last, acrossY.last})};
  const bool inked = (screen.foreground & 0x0F) != 0 && layout.pixels > 0;
  if (inked && shown.first <= shown.last) {
    const Span allX = Along(reachX, layout.xi, shown);
    const Span allY = Along(reachY, layout.yi, shown);
    const bool reachesScratch = allX.first <= kLastGlyphColumn && allX.last >= 0 &&
                                allY.first <= kLastGlyphRow && allY.last >= 0;
    if (reachesScratch) return false;
    if (mode == kUpwards && x >= 0 && x + kLastGlyphRow < kScreenWidth) {
      SetUpwards(text, shown, x, y, Ink(colour));
    } else {
      for (int64_t i = shown.first; i <= shown.last; ++i) {
        SetCharacter(Character(text, i), static_cast<int>(i), x, y, colour, mode);
      }
    }
  }
  machine::Locate(1, 1);
  machine::Print(std::string_view(text).substr(text.size() - 1), true);
  return true;
}
