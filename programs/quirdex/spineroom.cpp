// SPDX-License-Identifier: GPL-2.0-or-later
#include "spineroom.h"

#include "spines/spinetable.h"

namespace {
// The spines' titles read upwards from the anchor, a letter every 8 pixels.
constexpr int kLetterHeight = 8;
}  // namespace

size_t SpineRoom(int slot) {
  const Spine& spine = SpineTable[slot];
  return static_cast<size_t>((spine.anchorY - spine.spine.y1 + 1) / kLetterHeight);
}
