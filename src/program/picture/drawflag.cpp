// SPDX-License-Identifier: GPL-2.0-or-later
#include <array>

#include "picture/attributes.h"
#include "picture/operations.h"
#include "picture/shelf.h"
#include "time/timer.h"
#include "video/screen.h"

namespace {

constexpr std::array kFlag{
    Filled(429, 305, 504, 343, kRed),  // the field
    // Six white stripes two pixels high.
    Filled(429, 308, 504, 309, kWhite),
    Filled(429, 314, 504, 315, kWhite),
    Filled(429, 320, 504, 321, kWhite),
    Filled(429, 326, 504, 327, kWhite),
    Filled(429, 332, 504, 333, kWhite),
    Filled(429, 338, 504, 339, kWhite),
    Filled(429, 304, 458, 325, kBlue),       // the canton, one row above the field
    Filled(426, 304, 428, 377, kLightGrey),  // the pole
    Filled(420, 378, 435, 380, kLightGrey),  // its foot, resting on the system unit
    Ring(427, 300, 2, kLightGrey),           // the knob
    Fill(427, 300, kLightGrey, kLightGrey),
};

struct Star {
  int16_t x, y;
};

// Row by row, as hand-placed: the rows are not evenly spaced and the third begins at 430.
// clang-format off
constexpr std::array<Star, 50> kStars{{
    {431, 306}, {436, 306}, {441, 306}, {446, 306}, {451, 306}, {456, 306},
    {433, 308}, {438, 308}, {443, 308}, {448, 308}, {453, 308},
    {430, 310}, {436, 310}, {441, 310}, {446, 310}, {451, 310}, {456, 310},
    {433, 312}, {438, 312}, {443, 312}, {448, 312}, {453, 312},
    {431, 315}, {436, 315}, {441, 315}, {446, 315}, {451, 315}, {456, 315},
    {433, 317}, {438, 317}, {443, 317}, {448, 317}, {453, 317},
    {431, 320}, {436, 320}, {441, 320}, {446, 320}, {451, 320}, {456, 320},
    {433, 322}, {438, 322}, {443, 322}, {448, 322}, {453, 322},
    {431, 324}, {436, 324}, {441, 324}, {446, 324}, {451, 324}, {456, 324},
}};
// clang-format on

}  // namespace

void DRAWFLAG() {
  DRAWOPERATIONS(kFlag);
  for (const Star& star : kStars) {
    machine::CheckPoint();
    machine::PSet(star.x, star.y, kWhite);
  }
}
