// SPDX-License-Identifier: GPL-2.0-or-later
// The rows of spines, in the order the scene paints them and the slots are numbered:
// the top row, then row 3, row 2 (the wide books), rows 4, 5 and 6.
#pragma once

#include <array>
#include <cstdint>

#include "spines/spinetable.h"

struct ShelfRow {
  int16_t row;     // numbered from the top
  int16_t spines;  // from the left, the first at x 8
  int16_t pitch;   // neighbouring spines are one pixel apart
  int16_t top, bottom;
  int16_t fixedBooks;  // the first spines of the row, which carry no slot
  int16_t anchorDx;    // title anchor right of the spine's left edge
  // Title anchor y of the row's even and odd spines, counted from 0 at the left.
  int16_t anchorYEven, anchorYOdd;
};

inline constexpr int16_t kFirstSpineX = 8;

inline constexpr std::array<ShelfRow, 6> kShelfRows{{
    {1, 30, 14, 6, 72, 0, 0, 70, 70},
    {3, 14, 14, 124, 190, 0, 0, 188, 188},
    // "HELP" and "CFG" are the first two wide books.
    {2, 7, 28, 79, 117, 2, 8, 112, 109},
    {4, 14, 14, 198, 264, 0, 0, 262, 262},
    {5, 14, 14, 271, 337, 0, 0, 335, 335},
    {6, 14, 14, 344, 410, 0, 0, 409, 409},
}};

// Spine j of the row, counted from 0 at the left.
constexpr Rect SpineOf(const ShelfRow& row, int j) {
  const auto x1 = static_cast<int16_t>(kFirstSpineX + row.pitch * j);
  return {x1, row.top, static_cast<int16_t>(x1 + row.pitch - 2), row.bottom};
}
