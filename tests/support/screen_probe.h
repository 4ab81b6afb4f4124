// SPDX-License-Identifier: GPL-2.0-or-later
// Reading a dump of the graphics screen (one attribute a pixel, 640 a row) back as the
// texts the program drew on it.
#pragma once

#include <cstdint>
#include <string>

#include "video/glyphs.h"

namespace probe {

inline constexpr int kWidth = 640;
inline constexpr int kCellHeight = 16;
// The light blue of the monitor's screen.
inline constexpr int kMonitorBlue = 9;

inline int Pixel(const std::string& dump, int x, int y) {
  return static_cast<uint8_t>(dump.at(static_cast<size_t>(y) * kWidth + x));
}

inline bool Ink(char c, int column, int row) {
  return (machine::kGlyphs8x16[static_cast<uint8_t>(c)][row] & (0x80 >> column)) != 0;
}

// The cells from (row, column) on show text as a print draws it: ink in colour, the
// rest of each cell 0.
inline bool ShowsCells(const std::string& dump, int row, int column, const std::string& text,
                       int colour) {
  for (size_t i = 0; i < text.size(); ++i) {
    const int x0 = (column - 1 + static_cast<int>(i)) * 8, y0 = (row - 1) * kCellHeight;
    for (int r = 0; r < kCellHeight; ++r) {
      for (int c = 0; c < 8; ++c) {
        if (Pixel(dump, x0 + c, y0 + r) != (Ink(text[i], c, r) ? colour : 0)) return false;
      }
    }
  }
  return true;
}

// A monitor message: text drawn left to right from (x, y) in black on the light blue,
// each character 8 pixels further right than x, the first one included.
inline bool ShowsMessage(const std::string& dump, int x, int y, const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const int x0 = x + 8 * static_cast<int>(i + 1);
    for (int r = 0; r < kCellHeight; ++r) {
      for (int c = 0; c < 8; ++c) {
        if (Pixel(dump, x0 + c, y + r) != (Ink(text[i], c, r) ? 0 : kMonitorBlue)) return false;
      }
    }
  }
  return true;
}

// Every pixel of the rectangle is the light blue: nothing is shown there.
inline bool Blank(const std::string& dump, int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      if (Pixel(dump, x, y) != kMonitorBlue) return false;
    }
  }
  return true;
}

}  // namespace probe
