// SPDX-License-Identifier: GPL-2.0-or-later
// The window's icon: the menu entry's book spine, drawn at build time by spineicon.
#pragma once

#include <cstdint>

namespace sdl {

extern const int kIconSide;
// 0xAARRGGBB, row by row, kIconSide x kIconSide.
extern const uint32_t kIconPixels[];

}  // namespace sdl
