// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <string>

// Locate, colour, print: the text at (row, column) in colour, then a line break.
void LCP(const int16_t& row, const int16_t& column, const int16_t& colour, const std::string& text);
