// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

// The greeting on row and the 12-hour clock on row + 1, from column.
void SHOWTIME(const int16_t& row, const int16_t& column, const int16_t& clockColour,
              const int16_t& morningColour, const int16_t& afternoonColour,
              const int16_t& eveningColour);
