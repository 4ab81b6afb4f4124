// SPDX-License-Identifier: GPL-2.0-or-later
// The screen facility: a literal model of the VGA screen the program draws on.
// Graphics modes keep one palette attribute per pixel; the text mode keeps a
// character and a VGA attribute byte per cell. Colour appears only when a
// backend turns this memory into a picture (render.h).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace machine {

enum class ScreenMode : uint8_t {
  A,  // 640 x 480 graphics, 16 attributes, 80 x 30 text cells of 8 x 16
  B,  // 640 x 350 graphics, 16 attributes, 80 x 25 text cells of 8 x 14
  C,  // 80 x 25 text, cells of 8 x 16 on the window
};

// One palette entry: red, green and blue, 0-63 each, as the VGA DAC holds them.
struct Rgb6 {
  uint8_t red, green, blue;
  bool operator==(const Rgb6&) const = default;
};

// One cell of the text mode: the character and the VGA attribute byte
// (foreground bits 0-3, background bits 4-6, blink bit 7).
struct TextCell {
  uint8_t character;
  uint8_t attribute;
  bool operator==(const TextCell&) const = default;
};

inline constexpr int kScreenWidth = 640;
inline constexpr int kMaxScreenHeight = 480;
inline constexpr int kTextColumns = 80;
inline constexpr int kTextModeRows = 25;
inline constexpr int kAttributes = 16;

struct Screen {
  ScreenMode mode = ScreenMode::C;
  // Modes A and B: the attribute of each pixel, row by row; mode B uses the first 350 rows.
  std::array<uint8_t, kScreenWidth * kMaxScreenHeight> pixels{};
  // Mode C: the cells, row by row.
  std::array<TextCell, kTextColumns * kTextModeRows> cells{};
  std::array<Rgb6, kAttributes> palette{};
  // The text cursor, counted from 1.
  int row = 1;
  int column = 1;
  // Set by printing into column 80: the next line break has already happened.
  bool wrapped = false;
  int foreground = 7;
  int background = 0;
  // The attribute controller's blinking turned off, as DOS programs turn it off for the
  // text mode: bit 7 of a cell's attribute is then the background's bright bit, so the
  // cells have sixteen backgrounds and nothing blinks. A mode set turns blinking back on.
  bool brightBackgrounds = false;
  // The line editor is waiting for a key: the typing cursor shows at (row, column).
  bool typingCursor = false;
  // Bumped by every change of pixels, cells, palette or mode; a backend presents when it moved.
  uint64_t changes = 0;
  // The count of changes when ClearScreen last cleared the pixels and cells: while the
  // count stands there, they are still as it left them.
  uint64_t clearedAt = UINT64_MAX;
};

// The one screen of the machine, shared by the program and the backends.
extern Screen screen;

// Resets the screen to what DOS leaves: text mode C, cleared, default palette.
void ResetScreen();

// The size of a mode: pixel rows (the text mode as the window shows it), text rows and
// pixel rows of a text cell.
struct ModeGeometry {
  int height;
  int rows;
  int cellHeight;
};
// Indexed by ScreenMode.
inline constexpr std::array<ModeGeometry, 3> kModeGeometry{{
    {480, 30, 16},
    {350, 25, 14},
    {kTextModeRows * 16, kTextModeRows, 16},
}};
inline const ModeGeometry& Geometry(ScreenMode mode) {
  return kModeGeometry[static_cast<int>(mode)];
}

inline int ScreenHeight() {
  return Geometry(screen.mode).height;
}  // 480, 350 or 400
inline int TextRows() {
  return Geometry(screen.mode).rows;
}  // 30, 25 or 25
inline int CellHeight() {
  return Geometry(screen.mode).cellHeight;
}  // 16, 14 or 16

// The operations of the facility. Rows and columns count from 1; pixels from (0, 0)
// at the top left; everything off the screen is clipped, and a cursor position off the
// grid is taken to its nearest cell. Every byte of a text is drawn as its glyph; none is
// a control function. The pixel operations draw nothing in the text mode.
void SetMode(ScreenMode mode);
void ClearScreen();
void SetPalette(int attribute, int red, int green, int blue);
void SetTextColour(int foreground);
// Mode A ignores the background; mode B shows it as attribute 0; mode C gives it to the
// cells printed from now on.
void SetTextColour(int foreground, int background);
void Locate(int row, int column);
void LocateRow(int row);
void Print(std::string_view text, bool lineBreak);
void PrintTab(int column);
int CursorColumn();
// The first run of '#' in the pattern is the number's field; a number too wide for it is
// printed whole behind a '%'. No line break follows.
void PrintUsing(std::string_view pattern, int value);
void Line(int x1, int y1, int x2, int y2, int attribute);
void Box(int x1, int y1, int x2, int y2, int attribute);
void FilledBox(int x1, int y1, int x2, int y2, int attribute);
void Circle(int cx, int cy, double radius, int attribute);
void Paint(int x, int y, int paint, int border);

// Single pixels are inline: the pixel font reads and sets its glyphs a pixel at a time.
inline bool OnGraphicsScreen(int x, int y) {
  return screen.mode != ScreenMode::C && x >= 0 && x < kScreenWidth && y >= 0 && y < ScreenHeight();
}
inline void PSet(int x, int y, int attribute) {
  if (!OnGraphicsScreen(x, y)) return;
  screen.pixels[y * kScreenWidth + x] = static_cast<uint8_t>(attribute & 0x0F);
  ++screen.changes;
}
// A pixel off the screen, or any pixel in the text mode, reads as 0: nothing is drawn there.
inline int Point(int x, int y) {
  return OnGraphicsScreen(x, y) ? screen.pixels[y * kScreenWidth + x] : 0;
}

}  // namespace machine
