// SPDX-License-Identifier: GPL-2.0-or-later
// The pixel operations of the graphics modes.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "video/screen.h"

namespace machine {

namespace {

bool Drawable() {
  return screen.mode != ScreenMode::C;
}

bool OnScreen(int x, int y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < ScreenHeight();
}

int Index(int x, int y) {
  return y * kScreenWidth + x;
}

void Plot(int x, int y, int attribute) {
  if (OnScreen(x, y)) screen.pixels[Index(x, y)] = static_cast<uint8_t>(attribute & 0x0F);
}

void PlotLine(int x1, int y1, int x2, int y2, int attribute) {
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    Plot(x1, y1, attribute);
    if (x1 == x2 && y1 == y2) return;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x1 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y1 += sy;
    }
  }
}

void PlotOctants(int cx, int cy, int x, int y, int attribute) {
  for (int sx : {-1, 1}) {
    for (int sy : {-1, 1}) {
      Plot(cx + sx * x, cy + sy * y, attribute);
      Plot(cx + sx * y, cy + sy * x, attribute);
    }
  }
}

// While a fill runs, the pixels it has reached hold their paint with this bit added, which
// no attribute has; so the area is the one the picture showed before the fill, whatever
// the paint, and a reached pixel is never taken again.
constexpr uint8_t kReached = 0x10;

// A pixel the fill may still take.
bool Open(uint8_t pixel, uint8_t border) {
  return pixel != border && pixel < kReached;
}

// The fill looks at its area's pixels eight at a time, one byte each in a word, because
// it looks at each of them a few times and rebuilds the wall at every gate start.
static_assert(std::endian::native == std::endian::little, "the first pixel is the low byte");
constexpr uint64_t kEachByte = 0x0101010101010101;
constexpr uint64_t kLowBits = 0x7F * kEachByte;
constexpr uint64_t kHighBits = 0x80 * kEachByte;

// The high bit of each byte that is not zero; no carry crosses from one byte to the next.
uint64_t NonZeroBytes(uint64_t word) {
  return (((word & kLowBits) + kLowBits) | word) & kHighBits;
}

// The high bit of each of the eight pixels that the fill may not take.
uint64_t ClosedBytes(uint64_t pixels, uint8_t border) {
  const uint64_t notBorder = NonZeroBytes(pixels ^ (border * kEachByte));
  const uint64_t reached =
      NonZeroBytes(pixels & (static_cast<uint8_t>(~(kReached - 1)) * kEachByte));
  return (notBorder ^ kHighBits) | reached;
}

// The first pixel from `from` up to `end` (exclusive) that is open, or closed when
// `open` is false; `end` when there is none.
int NextPixel(const uint8_t* pixels, int from, int end, uint8_t border, bool open) {
  int at = from;
  for (; at + 8 <= end; at += 8) {
    uint64_t word;
    std::memcpy(&word, pixels + at, sizeof word);
    const uint64_t wanted =
        open ? ClosedBytes(word, border) ^ kHighBits : ClosedBytes(word, border);
    if (wanted != 0) return at + std::countr_zero(wanted) / 8;
  }
  while (at < end && Open(pixels[at], border) != open) ++at;
  return at;
}

struct Run {
  int start, length;
};

// Paints every pixel 4-connected to the seed through pixels not of the border attribute,
// a row's run at a time: a stack of seeds, no recursion that a large area could exhaust.
void FloodFill(int x, int y, uint8_t paint, uint8_t border) {
  const int end = ScreenHeight() * kScreenWidth;
  uint8_t* const pixels = screen.pixels.data();
  const auto reached = static_cast<uint8_t>(paint | kReached);
  std::vector<Run> painted;
  std::vector<int> seeds{Index(x, y)};
  while (!seeds.empty()) {
    const int at = seeds.back();
    seeds.pop_back();
    if (!Open(pixels[at], border)) continue;
    const int row = at - at % kScreenWidth;
    int left = at;
    while (left > row && Open(pixels[left - 1], border)) --left;
    const int right = NextPixel(pixels, at, row + kScreenWidth, border, false);
    std::memset(pixels + left, reached, static_cast<size_t>(right - left));
    painted.push_back({left, right - left});
    // One seed for each run of open pixels above and below the painted run.
    for (const int step : {-kScreenWidth, kScreenWidth}) {
      if (row + step < 0 || row + step >= end) continue;
      for (int i = left + step;
           (i = NextPixel(pixels, i, right + step, border, true)) < right + step;) {
        seeds.push_back(i);
        i = NextPixel(pixels, i, right + step, border, false);
      }
    }
  }
  for (const Run& run : painted)
    std::memset(pixels + run.start, paint, static_cast<size_t>(run.length));
}

}  // namespace

void Line(int x1, int y1, int x2, int y2, int attribute) {
  if (!Drawable()) return;
  PlotLine(x1, y1, x2, y2, attribute);
  ++screen.changes;
}

void Box(int x1, int y1, int x2, int y2, int attribute) {
  if (!Drawable()) return;
  PlotLine(x1, y1, x2, y1, attribute);
  PlotLine(x1, y2, x2, y2, attribute);
  PlotLine(x1, y1, x1, y2, attribute);
  PlotLine(x2, y1, x2, y2, attribute);
  ++screen.changes;
}

void FilledBox(int x1, int y1, int x2, int y2, int attribute) {
  if (!Drawable()) return;
  const int left = std::max(std::min(x1, x2), 0);
  const int right = std::min(std::max(x1, x2), kScreenWidth - 1);
  const int top = std::max(std::min(y1, y2), 0);
  const int bottom = std::min(std::max(y1, y2), ScreenHeight() - 1);
  const auto colour = static_cast<uint8_t>(attribute & 0x0F);
  for (int y = top; y <= bottom && left <= right; ++y) {
    std::fill_n(&screen.pixels[Index(left, y)], right - left + 1, colour);
  }
  ++screen.changes;
}

// One octant is walked with x from the top of the circle until it meets the diagonal,
// rounding the exact height at each column; the other seven are its mirror images, so
// the circle comes out symmetric about its centre and both axes.
void Circle(int cx, int cy, double radius, int attribute) {
  if (!Drawable() || !(radius >= 0)) return;
  for (int x = 0;; ++x) {
    const double left = radius * radius - double(x) * x;
    const int y = left > 0 ? static_cast<int>(std::lround(std::sqrt(left))) : 0;
    if (x > y) break;
    PlotOctants(cx, cy, x, y, attribute);
  }
  ++screen.changes;
}

void Paint(int x, int y, int paint, int border) {
  if (!Drawable() || !OnScreen(x, y)) return;
  const auto edge = static_cast<uint8_t>(border & 0x0F);
  if (screen.pixels[Index(x, y)] == edge) return;
  FloodFill(x, y, static_cast<uint8_t>(paint & 0x0F), edge);
  ++screen.changes;
}

}  // namespace machine
