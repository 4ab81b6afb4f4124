// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>

// The greeting on row and the 12-hour clock on row + 1, from column.
void SHOWTIME(const int16_t& row, const int16_t& column, const int16_t& clockColour,
              const int16_t& morningColour, const int16_t& afternoonColour,
              const int16_t& eveningColour);

// The room's clock: its place under the calendar (the closing page's stands higher) and
// its colours, the time light grey, the greeting magenta in the morning, red in the
// afternoon and dark grey in the evening.
inline constexpr int16_t kClockRow = 26;
inline constexpr int16_t kClosingClockRow = 20;
inline constexpr int16_t kClockColumn = 65;
inline constexpr int16_t kClockColour = 7;
inline constexpr int16_t kMorningColour = 5;
inline constexpr int16_t kAfternoonColour = 4;
inline constexpr int16_t kEveningColour = 8;

// The room's clock at its row, as every waiting loop keeps it.
inline void ShowRoomClock(int16_t row = kClockRow) {
  SHOWTIME(row, kClockColumn, kClockColour, kMorningColour, kAfternoonColour, kEveningColour);
}
