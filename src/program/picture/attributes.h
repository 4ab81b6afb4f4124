// SPDX-License-Identifier: GPL-2.0-or-later
// The palette attributes the picture is painted in. Wood and Wall are the two entries
// the gate start sets before the picture is drawn (a dark brown and a dark blue); the
// others keep the colours every mode set restores.
#pragma once

#include <cstdint>

enum Attribute : int16_t {
  kBlack = 0,
  kBlue = 1,
  kRed = 4,
  kWood = 6,
  kLightGrey = 7,
  kDarkGrey = 8,
  kLightBlue = 9,
  kLightGreen = 10,
  kLightRed = 12,
  kWall = 13,
  kYellow = 14,
  kWhite = 15,
};
