// SPDX-License-Identifier: GPL-2.0-or-later
#include "panels/lcp.h"
#include "picture/attributes.h"
#include "picture/p12vga.h"
#include "time/timer.h"
#include "video/screen.h"

namespace {
constexpr int16_t kScratchRow = 1;
constexpr int16_t kScratchColumn = 1;
constexpr int16_t kBlackColour = kBlack;
constexpr char kFullBlock[] = "\xDB";
}  // namespace

void CORNERFIX() {
  // A black full block wipes the scratch cell and leaves colour 0 in force.
  LCP(kScratchRow, kScratchColumn, kBlackColour, kFullBlock);
  machine::CheckPoint();
  // The top rail inside and just right of the scratch cell.
  machine::FilledBox(1, 1, 9, 3, kWood);
  machine::CheckPoint();
  // The left edge of the whole shelf, top rail to floor board; nothing else draws it.
  machine::FilledBox(1, 1, 5, 470, kWood);
}
