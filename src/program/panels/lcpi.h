// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "input/lineinput.h"

// Locate, colour, print "? " and read a one-line answer.
void LCPI(const int16_t& row, const int16_t& column, const int16_t& colour, std::string& answer);
// The same, each typed character shown as an asterisk: the access code's question.
void LCPI(const int16_t& row, const int16_t& column, const int16_t& colour, std::string& answer,
          machine::Echo echo);

// The answer rules of INPUT applied to a typed line: false when the line must be
// refused with "Redo from start".
bool ParseAnswer(const std::string& line, std::string& answer);
