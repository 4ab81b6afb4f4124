// SPDX-License-Identifier: GPL-2.0-or-later
// SpineTable: slot number -> shelf row, spine rectangle and title anchor. The titles,
// the hit tests of the selection loop and of the editor all read it.
#pragma once

#include <array>
#include <cstdint>

struct Rect {
  int16_t x1, y1, x2, y2;  // both corners included
  constexpr bool Contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
  constexpr bool operator==(const Rect&) const = default;
};

struct Spine {
  int16_t shelfRow;
  Rect spine;
  int16_t anchorX, anchorY;
};

// Indexed by slot 1-91; entry 0 is unused.
extern const std::array<Spine, 92> SpineTable;
