// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstdint>

struct Month {
  int16_t days;   // in a common year
  char name[9];   // padded with blanks on the right
};

// The twelve months, indexed 1-12 (entry 0 unused); loaded at program start.
extern std::array<Month, 13> MonthTable;

void LOADMONTHTABLE();
int16_t LEAPYEAR(const int16_t& year);
void MONTHINFO(const int16_t& year, const int16_t& month, int16_t& firstWeekday, int16_t& days);
void CALENDAR(const int16_t& year, const int16_t& month);
