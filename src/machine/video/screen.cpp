// SPDX-License-Identifier: GPL-2.0-or-later
#include "video/screen.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "video/glyphs.h"

namespace machine {

Screen screen;

namespace {

// What every mode set loads into the DAC: the sixteen colours of the VGA BIOS.
constexpr std::array<Rgb6, kAttributes> kDefaultPalette = {{
    {0, 0, 0},
    {0, 0, 42},
    {0, 42, 0},
    {0, 42, 42},
    {42, 0, 0},
    {42, 0, 42},
    {42, 21, 0},
    {42, 42, 42},
    {21, 21, 21},
    {21, 21, 63},
    {21, 63, 21},
    {21, 63, 63},
    {63, 21, 21},
    {63, 21, 63},
    {63, 63, 21},
    {63, 63, 63},
}};

constexpr uint8_t kBlank = 32;
// The attribute the BIOS fills the text screen with at a mode set: light grey on black.
constexpr uint8_t kModeSetAttribute = 0x07;
constexpr int kBlinkColours = 16;
constexpr uint8_t kBlinkBit = 0x80;

bool TextMode() {
  return screen.mode == ScreenMode::C;
}

void FillCells(TextCell cell) {
  screen.cells.fill(cell);
}

void Home() {
  screen.row = 1;
  screen.column = 1;
  screen.wrapped = false;
}

// The start's gate start clears the text mode's screen, then sets the graphics mode: its
// pixels are still clear.
void EnterMode(ScreenMode mode) {
  screen.mode = mode;
  screen.palette = kDefaultPalette;
  if (screen.changes != screen.clearedAt) screen.pixels.fill(0);
  FillCells({kBlank, kModeSetAttribute});
  Home();
  screen.foreground = TextMode() ? 7 : 15;
  screen.background = 0;
  screen.brightBackgrounds = false;
  ++screen.changes;
}

// The text mode's attribute byte for the colours in force.
uint8_t CellAttribute() {
  const uint8_t blink = screen.foreground & kBlinkColours ? kBlinkBit : 0;
  return static_cast<uint8_t>((screen.foreground & 0x0F) | (screen.background & 0x07) << 4 | blink);
}

TextCell& Cell(int row, int column) {
  return screen.cells[(row - 1) * kTextColumns + (column - 1)];
}

const uint8_t* Glyph(uint8_t character) {
  return CellHeight() == 14 ? kGlyphs8x14[character] : kGlyphs8x16[character];
}

uint64_t InkMask() {
  return (screen.foreground & 0x0F) * kEachByte;
}

// Eight pixels of a row of `count` cells from `line`: a row of one attribute, such as a
// blank's, as one run of bytes.
void PutGlyphRow(uint8_t* line, uint64_t pixels, int count) {
  const auto first = static_cast<uint8_t>(pixels);
  if (pixels == first * kEachByte) {
    std::memset(line, first, static_cast<size_t>(count) * kGlyphWidth);
    return;
  }
  for (int k = 0; k < count; ++k) std::memcpy(line + k * kGlyphWidth, &pixels, sizeof pixels);
}

uint8_t* CursorCellPixels() {
  const int height = CellHeight();
  return &screen
              .pixels[(screen.row - 1) * height * kScreenWidth + (screen.column - 1) * kGlyphWidth];
}

// The character in `count` cells from the cursor on, all in the cursor's row. In graphics
// the whole cell is written: ink in the text colour, attribute 0 around it.
void PutCells(uint8_t character, int count) {
  if (TextMode()) {
    const TextCell cell{character, CellAttribute()};
    std::fill_n(&Cell(screen.row, screen.column), count, cell);
    return;
  }
  const uint8_t* glyph = Glyph(character);
  const uint64_t ink = InkMask();
  uint8_t* line = CursorCellPixels();
  for (int r = 0; r < CellHeight(); ++r, line += kScreenWidth) {
    PutGlyphRow(line, kInkBytes[glyph[r]] & ink, count);
  }
}

// The characters in the cells from the cursor on, all in the cursor's row; in graphics a
// pixel row at a time across them.
void PutRun(std::string_view text) {
  if (TextMode()) {
    const uint8_t attribute = CellAttribute();
    TextCell* cell = &Cell(screen.row, screen.column);
    for (const char c : text) *cell++ = {static_cast<uint8_t>(c), attribute};
    return;
  }
  std::array<const uint8_t*, kTextColumns> glyphs;
  for (size_t k = 0; k < text.size(); ++k) glyphs[k] = Glyph(static_cast<uint8_t>(text[k]));
  const uint64_t ink = InkMask();
  const int height = CellHeight();
  const size_t count = text.size();
  uint8_t* line = CursorCellPixels();
  for (int r = 0; r < height; ++r, line += kScreenWidth) {
    for (size_t k = 0; k < count; ++k) {
      const uint64_t pixels = kInkBytes[glyphs[k][r]] & ink;
      std::memcpy(line + k * kGlyphWidth, &pixels, sizeof pixels);
    }
  }
}

void PutCell(uint8_t character) {
  PutCells(character, 1);
}

void ScrollUp() {
  if (TextMode()) {
    std::copy(screen.cells.begin() + kTextColumns, screen.cells.end(), screen.cells.begin());
    const TextCell blank{kBlank, static_cast<uint8_t>((screen.background & 0x07) << 4)};
    std::fill(screen.cells.end() - kTextColumns, screen.cells.end(), blank);
    return;
  }
  const auto top = screen.pixels.begin();
  const auto end = top + ScreenHeight() * kScreenWidth;
  const int band = CellHeight() * kScreenWidth;
  std::copy(top + band, end, top);
  std::fill(end - band, end, 0);
}

void NextRow() {
  screen.column = 1;
  if (screen.row < TextRows()) {
    ++screen.row;
  } else {
    ScrollUp();
  }
}

void LineBreak() {
  if (screen.wrapped) {
    screen.wrapped = false;
    return;
  }
  NextRow();
}

// A character in column 80 takes the cursor on to the next row at once, and the line
// break that may follow it has then already happened.
void PutCharacter(uint8_t character) {
  PutCell(character);
  screen.wrapped = false;
  if (screen.column < kTextColumns) {
    ++screen.column;
    return;
  }
  NextRow();
  screen.wrapped = true;
}

// The characters before column 80 go as one run; one in column 80 takes the cursor on.
void PutText(std::string_view text) {
  while (!text.empty()) {
    const auto run = std::min(text.size(), static_cast<size_t>(kTextColumns - screen.column));
    if (run == 0) {
      PutCharacter(static_cast<uint8_t>(text.front()));
      text.remove_prefix(1);
      continue;
    }
    PutRun(text.substr(0, run));
    screen.column += static_cast<int>(run);
    screen.wrapped = false;
    text.remove_prefix(run);
  }
}

}  // namespace

void ResetScreen() {
  screen.typingCursor = false;
  EnterMode(ScreenMode::C);
}

void SetMode(ScreenMode mode) {
  if (mode != screen.mode) EnterMode(mode);
}

// A screen cleared a moment ago (the relock's blank screen, then the gate start's clear)
// is not written again.
void ClearScreen() {
  if (screen.changes != screen.clearedAt) {
    screen.pixels.fill(0);
    FillCells({kBlank, 0});
  }
  Home();
  screen.clearedAt = ++screen.changes;
}

void SetPalette(int attribute, int red, int green, int blue) {
  if (attribute < 0 || attribute >= kAttributes) return;
  constexpr int kSixBits = 63;
  screen.palette[attribute] = {static_cast<uint8_t>(red & kSixBits),
                               static_cast<uint8_t>(green & kSixBits),
                               static_cast<uint8_t>(blue & kSixBits)};
  ++screen.changes;
}

void SetTextColour(int foreground) {
  screen.foreground = foreground & (kBlinkColours * 2 - 1);
}

void SetTextColour(int foreground, int background) {
  SetTextColour(foreground);
  if (screen.mode == ScreenMode::A) return;
  screen.background = background & (kAttributes - 1);
  if (screen.mode == ScreenMode::B) {
    screen.palette[0] = kDefaultPalette[screen.background];
    ++screen.changes;
  }
}

void Locate(int row, int column) {
  LocateRow(row);
  screen.column = std::clamp(column, 1, kTextColumns);
}

void LocateRow(int row) {
  screen.row = std::clamp(row, 1, TextRows());
  screen.wrapped = false;
}

void Print(std::string_view text, bool lineBreak) {
  PutText(text);
  if (lineBreak) LineBreak();
  ++screen.changes;
}

void PrintTab(int column) {
  column = std::clamp(column, 1, kTextColumns);
  if (screen.column > column) LineBreak();
  // The blanks end before column 80, so they stay in the cursor's row.
  if (screen.column < column) {
    PutCells(kBlank, column - screen.column);
    screen.column = column;
    screen.wrapped = false;
  }
  ++screen.changes;
}

int CursorColumn() {
  return screen.column;
}

void PrintUsing(std::string_view pattern, int value) {
  const size_t start = std::min(pattern.find('#'), pattern.size());
  const size_t end = std::min(pattern.find_first_not_of('#', start), pattern.size());
  const size_t width = end - start;
  const std::string number = std::to_string(value);
  // Built by appends: GCC 12 at -O3 sees a false overlap in an insert at the front.
  std::string line(pattern.substr(0, start));
  if (number.size() > width) {
    line.push_back('%');
  } else {
    line.append(width - number.size(), ' ');
  }
  line.append(number).append(pattern.substr(end));
  Print(line, false);
}

}  // namespace machine
