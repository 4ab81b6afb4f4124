// SPDX-License-Identifier: GPL-2.0-or-later
#include "panels/lcp.h"

#include "video/screen.h"

void LCP(const int16_t& row, const int16_t& column, const int16_t& colour,
         const std::string& text) {
  machine::Locate(row, column);
  machine::SetTextColour(colour);
  machine::Print(text, true);
}
