// SPDX-License-Identifier: GPL-2.0-or-later
// The pixel font's twelve layouts: where ink pixel (c, r) of glyph column c and row r of
// character i (from 1) lands for the anchor (x, y).
#pragma once

#include <array>
#include <cstdint>

// x = anchor x + xi*i + xc*c + xr*r + xk, and y likewise. A doubled layout sets a twin
// pixel next to it, offset by (twinX, twinY), after the first.
struct Layout {
  int8_t xi, xc, xr, xk;
  int8_t yi, yc, yr, yk;
  int8_t pixels;  // 0 for a mode outside 1-12
  int8_t twinX, twinY;

  constexpr int X(int x, int i, int c, int r) const { return x + xi * i + xc * c + xr * r + xk; }
  constexpr int Y(int y, int i, int c, int r) const { return y + yi * i + yc * c + yr * r + yk; }
};

// The scratch cell the glyphs are borrowed through: text row 1, column 1, pixels x 0-7,
// y 0-15.
inline constexpr int kGlyphColumns = 8;
inline constexpr int kGlyphRows = 16;

inline constexpr Layout kNoLayout{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Indexed by mode 1-12.
// clang-format off
inline constexpr std::array<Layout, 13> kLayouts{{
    kNoLayout,
//   xi xc  xr xk   yi  yc  yr yk  px tx ty
    {0,  0,  1, 0,  -8, -1,  0, 8,  1, 0, 0},  // 1 quarter turn counter-clockwise, upwards
    {0,  0,  1, 0,  -8, -1,  1, 8,  1, 0, 0},  // 2 as 1, each glyph row a pixel lower
    {0,  1,  0, 0,  12,  0,  1, 0,  1, 0, 0},  // 3 upright, stacked downwards 12 apart
    {0,  0, -1, 8,   8,  1,  0, 0,  1, 0, 0},  // 4 quarter turn clockwise, downwards
    {0,  0, -1, 8,   8,  1, -1, 0,  1, 0, 0},  // 5 as 4, each glyph row a pixel higher
    {0,  0,  2, 0,  -8, -1,  0, 8,  2, 1, 0},  // 6 as 1, glyph rows two pixels wide
    {0,  0,  2, 0,  -8, -1,  1, 8,  2, 1, 0},  // 7 as 2, glyph rows two pixels wide
    {0,  2,  0, 0,  12,  0,  1, 0,  2, 1, 0},  // 8 as 3, glyph columns two pixels wide
    {8,  1,  0, 0,   0,  0,  1, 0,  1, 0, 0},  // 9 left to right
    {8,  1, -1, 0,   0,  0,  1, 0,  1, 0, 0},  // 10 as 9, leaning right
    {8,  1,  0, 0,   0,  0,  2, 0,  2, 0, 1},  // 11 as 9, double height
    {8,  1, -1, 0,   0,  0,  2, 0,  2, 0, 1},  // 12 as 10, double height
}};
// clang-format on

inline const Layout& LayoutOf(int mode) {
  return mode >= 1 && mode < static_cast<int>(kLayouts.size()) ? kLayouts[mode] : kNoLayout;
}
