// SPDX-License-Identifier: GPL-2.0-or-later
// The places of the picture that answer a press of the left button, in the order they
// are tested. The rectangles do not overlap; all bounds are inclusive.
#pragma once

#include <cstdint>
#include <vector>

#include "spines/spinetable.h"

enum class Target : uint8_t { Book, Help, Configure, Signature, Stars, Light };

struct Hit {
  Rect area;
  Target target;
  int16_t book;  // 1-91 for a book, else 0
};

// The selection loop's 95 targets, and the configuration editor's, which have no
// "CFG" book and add the light on the monitor.
extern const std::vector<Hit> SelectionHitMap;
extern const std::vector<Hit> EditorHitMap;

// The first target containing the point, or nothing.
const Hit* HitTest(const std::vector<Hit>& map, int x, int y);
