// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse pointer of the DOS mouse driver: a white arrow with a black outline.
#include <array>
#include <string_view>

#include "present/render.h"

namespace machine {

namespace {

// 'X' outline, '.' fill, ' ' transparent; the hot spot is the tip at the top left.
constexpr std::array<std::string_view, 16> kArrow = {
    "X          ",  //
    "XX         ",  //
    "X.X        ",  //
    "X..X       ",  //
    "X...X      ",  //
    "X....X     ",  //
    "X.....X    ",  //
    "X......X   ",  //
    "X.......X  ",  //
    "X........X ",  //
    "X.....XXXXX",  //
    "X..X..X    ",  //
    "X.X X..X   ",  //
    "XX  X..X   ",  //
    "     X..X  ",  //
    "     XXXX  ",  //
};

constexpr uint32_t kOutline = 0xFF000000;
constexpr uint32_t kFill = 0xFFFFFFFF;

}  // namespace

static_assert(kArrow.size() == kPointerHeight);

void DrawPointer(Picture& picture, int x, int y) {
  for (int r = 0; r < static_cast<int>(kArrow.size()); ++r) {
    for (int c = 0; c < static_cast<int>(kArrow[r].size()); ++c) {
      const char mark = kArrow[r][c];
      const int px = x + c, py = y + r;
      if (mark == ' ' || px < 0 || px >= picture.width || py < 0 || py >= picture.height) continue;
      picture.pixels[py * picture.width + px] = mark == 'X' ? kOutline : kFill;
    }
  }
}

}  // namespace machine
