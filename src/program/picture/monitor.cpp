// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture/monitor.h"

#include "keys/keynav.h"
#include "panels/lcp.h"
#include "picture/p12vga.h"
#include "runtime/access.h"
#include "time/timer.h"

void WIPEMONITOR() {
  for (int16_t row : {16, 18, 20}) {
    LCP(row, 36, 9, kWipe);
    machine::CheckPoint();
  }
}

void MAKESELECTION() {
  if (machine::KeysOn()) return ShowPlace();
  P12VGA("Make Slection", 275, 273, 0, 9);
  CORNERFIX();
}
