// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture/p12vga.h"
#include "picture/shelf.h"
#include "shelffile/shelffile.h"
#include "spines/spinetable.h"
#include "time/timer.h"

namespace {
constexpr int16_t kInk = 0;
}  // namespace

void BOOKTITLES() {
  ShelfFile shelf(machine::FileAccess::Read);
  shelf.ReadAhead(NameRecord(1), NameRecord(kSlots));
  for (int slot = 1; slot <= kSlots; ++slot) {
    machine::CheckPoint();
    const Spine& s = SpineTable[slot];
    P12VGA(shelf.ReadRecord(NameRecord(slot)), s.anchorX, s.anchorY, kInk, kUpwards);
  }
  shelf.Close();
}
