// The pixel operations of the graphics modes.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/screen.h"

namespace platform {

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

// Every pixel 4-connected to the seed through pixels not of the border attribute, in
// breadth-first order; a queue and a visited mask, so a large area cannot exhaust the stack.
template <typename Visit>
void FloodVisit(int x, int y, int border, Visit visit) {
  const int height = ScreenHeight();
  std::vector<uint8_t> seen(kScreenWidth * height, 0);
  std::vector<int> queue{Index(x, y)};
  seen[Index(x, y)] = 1;
  auto enqueue = [&](int nx, int ny) {
    if (!OnScreen(nx, ny)) return;
    const int at = Index(nx, ny);
    if (seen[at] || screen.pixels[at] == border) return;
    seen[at] = 1;
    queue.push_back(at);
  };
  // Every pixel enters the queue once, so it grows to at most one entry per pixel.
  for (size_t next = 0; next < queue.size(); ++next) {
    const int at = queue[next];
    visit(at);
    const int px = at % kScreenWidth;
    const int py = at / kScreenWidth;
    enqueue(px - 1, py);
    enqueue(px + 1, py);
    enqueue(px, py - 1);
    enqueue(px, py + 1);
  }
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
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) Plot(x, y, attribute);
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
  border &= 0x0F;
  if (screen.pixels[Index(x, y)] == border) return;
  const auto colour = static_cast<uint8_t>(paint & 0x0F);
  FloodVisit(x, y, border, [colour](int at) { screen.pixels[at] = colour; });
  ++screen.changes;
}

void PSet(int x, int y, int attribute) {
  if (!Drawable()) return;
  Plot(x, y, attribute);
  ++screen.changes;
}

int Point(int x, int y) {
  if (!Drawable() || !OnScreen(x, y)) return 0;
  return screen.pixels[Index(x, y)];
}

}  // namespace platform
