// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture/room.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "picture/stepwise.h"
#include "spines/spinetable.h"
#include "video/screen.h"

namespace {

using machine::kScreenWidth;
using machine::screen;
using Pixels = decltype(machine::Screen::pixels);

// Text rows 2-9, columns 57-78: the month's name, the weekdays and the days.
constexpr Rect kInsideCalendar{448, 16, 623, 143};
constexpr int kInsideWidth = kInsideCalendar.x2 - kInsideCalendar.x1 + 1;
// An attribute that no step of the scene draws, fills with or stops a fill at: inside the
// frame while the scene is first drawn, it shows whether any step reached in.
constexpr uint8_t kUntouched = 3;

struct Room {
  bool kept = false;
  int foreground = 0;             // the text colour the scene's lettering borrowed its glyphs in
  Pixels before{}, after{};       // the screen before and after the scene; only the outside counts
  std::vector<bool> clearBefore;  // by piece of the outside
  // Where the scene's last lettering left the text cursor.
  int row = 0, column = 0;
  bool wrapped = false;
};

// Drawn once per process at most: the same steps on the same screen draw the same room.
Room room;

size_t At(int x, int y) {
  return static_cast<size_t>(y) * kScreenWidth + x;
}

// The outside goes in pieces small enough to stay in the nearest cache between being
// compared and being put.
constexpr size_t kPiece = 4096;
// What the outside of the screen before the scene mostly is: cleared.
constexpr std::array<uint8_t, kPiece> kClearPiece{};

// Calls what(offset, length) for each piece of the screen outside the calendar's inside,
// from the bottom up, until it returns false. The titles go on the spines next, which end
// above the floor: the top of the screen is the part last put, and so the part the cache
// still holds.
template <typename What>
bool EveryOutsidePiece(What what) {
  const auto run = [&](size_t at, size_t length) {
    for (size_t end = at + length; end > at;) {
      const size_t piece = std::min(kPiece, end - at);
      end -= piece;
      if (!what(end, piece)) return false;
    }
    return true;
  };
  const Rect& in = kInsideCalendar;
  if (!run(At(0, in.y2 + 1), At(0, machine::kMaxScreenHeight) - At(0, in.y2 + 1))) return false;
  for (int y = in.y2; y >= in.y1; --y) {
    if (!run(At(in.x2 + 1, y), kScreenWidth - 1 - in.x2) || !run(At(0, y), in.x1)) return false;
  }
  return run(0, At(0, in.y1));
}

bool Clear(const uint8_t* pixels, size_t length) {
  return std::memcmp(pixels, kClearPiece.data(), length) == 0;
}

// Which pieces of the outside of the screen before the scene were clear.
std::vector<bool> ClearPieces(const Pixels& pixels) {
  std::vector<bool> clear;
  EveryOutsidePiece([&](size_t at, size_t length) {
    clear.push_back(Clear(&pixels[at], length));
    return true;
  });
  return clear;
}

// Each piece of the outside compared with the screen the room was drawn on, a clear piece
// with the clear piece the nearest cache holds, and the room's put over it at once. False,
// with the screen as it was, when one differs: the pieces already put go back to what
// they were, the pieces of that screen.
bool PutOutsideOverBefore() {
  size_t piece = 0;
  size_t differs = SIZE_MAX;
  EveryOutsidePiece([&](size_t at, size_t length) {
    uint8_t* pixels = &screen.pixels[at];
    const bool same = room.clearBefore[piece++]
                          ? Clear(pixels, length)
                          : std::memcmp(pixels, &room.before[at], length) == 0;
    if (!same) {
      differs = at;
      return false;
    }
    // Not memcpy, which GCC turns into a slower `rep movsq` for pieces of unknown length.
    std::memmove(pixels, &room.after[at], length);
    return true;
  });
  if (differs == SIZE_MAX) return true;
  EveryOutsidePiece([&](size_t at, size_t length) {
    if (at == differs) return false;
    std::memcpy(&screen.pixels[at], &room.before[at], length);
    return true;
  });
  return false;
}

void FillInside(uint8_t attribute) {
  for (int y = kInsideCalendar.y1; y <= kInsideCalendar.y2; ++y) {
    std::memset(&screen.pixels[At(kInsideCalendar.x1, y)], attribute, kInsideWidth);
  }
}

bool InsideIs(uint8_t attribute) {
  for (int y = kInsideCalendar.y1; y <= kInsideCalendar.y2; ++y) {
    const uint8_t* row = &screen.pixels[At(kInsideCalendar.x1, y)];
    if (std::any_of(row, row + kInsideWidth, [&](uint8_t a) { return a != attribute; })) {
      return false;
    }
  }
  return true;
}

void PutInside(const Pixels& pixels) {
  for (int y = kInsideCalendar.y1; y <= kInsideCalendar.y2; ++y) {
    std::memcpy(&screen.pixels[At(kInsideCalendar.x1, y)], &pixels[At(kInsideCalendar.x1, y)],
                kInsideWidth);
  }
}

bool InTheMode() {
  return screen.mode == machine::ScreenMode::A;
}

}  // namespace

bool PUTROOM() {
  if (!room.kept || !InTheMode() || screen.foreground != room.foreground) return false;
  if (!PutOutsideOverBefore()) return false;
  screen.row = room.row;
  screen.column = room.column;
  screen.wrapped = room.wrapped;
  ++screen.changes;
  return true;
}

// The inside is made of one attribute that every fill of the scene may enter and none
// paints. If the scene leaves it so, no step reached in, and none can have reached in
// whatever the inside holds: a fill goes no further where the inside has pixels of its
// border. So the scene on any screen with this outside draws this outside.
void DRAWANDKEEPROOM() {
  if (!InTheMode()) {
    stepwise::DRAWSHELF();
    return;
  }
  room.kept = false;
  room.before = screen.pixels;
  room.foreground = screen.foreground;
  FillInside(kUntouched);
  try {
    stepwise::DRAWSHELF();
  } catch (...) {
    // A relock abandons the scene here as between any two of its steps.
    PutInside(room.before);
    throw;
  }
  if (!InsideIs(kUntouched)) {
    screen.pixels = room.before;
    stepwise::DRAWSHELF();
    return;
  }
  PutInside(room.before);
  room.after = screen.pixels;
  room.clearBefore = ClearPieces(room.before);
  room.row = screen.row;
  room.column = screen.column;
  room.wrapped = screen.wrapped;
  room.kept = true;
}
