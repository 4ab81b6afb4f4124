// SPDX-License-Identifier: GPL-2.0-or-later
#include "present/render.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>

#include "video/glyphs.h"

namespace machine {

namespace {

constexpr uint32_t kOpaque = 0xFF000000;
// The typing cursor underlines its cell, as the BIOS cursor of the text mode does.
constexpr int kUnderlineRows = 2;

using Colours = std::array<uint32_t, kAttributes>;

Colours ColoursOf(const Screen& s) {
  Colours colours;
  for (int a = 0; a < kAttributes; ++a) {
    const Rgb6& c = s.palette[a];
    colours[a] = kOpaque | Dac8(c.red) << 16 | Dac8(c.green) << 8 | Dac8(c.blue);
  }
  return colours;
}

void RenderPixels(const Screen& s, const Colours& colours, RowBand rows, Picture& out) {
  const size_t end = static_cast<size_t>(rows.last + 1) * out.width;
  for (size_t i = static_cast<size_t>(rows.first) * out.width; i < end; ++i) {
    out.pixels[i] = colours[s.pixels[i] & 0x0F];
  }
}

// Bit 7 of the attribute blinks the character, so the background has only three bits;
// with blinking off it is the background's fourth.
void RenderCell(const TextCell& cell, int x0, int y0, bool blinkOn, bool brightBackgrounds,
                const Colours& colours, Picture& out) {
  const uint32_t ink = colours[cell.attribute & 0x0F];
  const uint32_t paper = colours[(cell.attribute >> 4) & (brightBackgrounds ? 0x0F : 0x07)];
  const bool hidden = !brightBackgrounds && (cell.attribute & 0x80) && !blinkOn;
  for (int r = 0; r < 16; ++r) {
    const uint8_t bits = hidden ? 0 : kGlyphs8x16[cell.character][r];
    uint32_t* line = &out.pixels[(y0 + r) * out.width + x0];
    for (int c = 0; c < kGlyphWidth; ++c) line[c] = bits & (0x80 >> c) ? ink : paper;
  }
}

const int kTextCellHeight = kModeGeometry[static_cast<int>(ScreenMode::C)].cellHeight;

// The text rows that the picture rows lie in, drawn whole.
void RenderCells(const Screen& s, bool blinkOn, const Colours& colours, RowBand rows,
                 Picture& out) {
  const int cellHeight = kTextCellHeight;
  for (int row = rows.first / cellHeight; row <= rows.last / cellHeight; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      RenderCell(s.cells[row * kTextColumns + column], column * kGlyphWidth, row * cellHeight,
                 blinkOn, s.brightBackgrounds, colours, out);
    }
  }
}

void RenderTypingCursor(const Screen& s, const Colours& colours, Picture& out) {
  const ModeGeometry& g = Geometry(s.mode);
  if (s.row < 1 || s.row > g.rows || s.column < 1 || s.column > kTextColumns) return;
  const uint32_t colour = colours[s.foreground & 0x0F];
  const int x0 = (s.column - 1) * kGlyphWidth;
  for (int y = s.row * g.cellHeight - kUnderlineRows; y < s.row * g.cellHeight; ++y) {
    for (int x = x0; x < x0 + kGlyphWidth; ++x) out.pixels[y * out.width + x] = colour;
  }
}

// The rows of the band from the screen memory, the typing cursor on them.
void RenderRows(const Screen& s, bool blinkOn, RowBand rows, Picture& out) {
  const Colours colours = ColoursOf(s);
  if (s.mode == ScreenMode::C) {
    RenderCells(s, blinkOn, colours, rows, out);
  } else {
    RenderPixels(s, colours, rows, out);
  }
  if (s.typingCursor && blinkOn) RenderTypingCursor(s, colours, out);
}

// Picture rows, marked.
using RowSet = std::bitset<kMaxScreenHeight>;

void Mark(RowSet& rows, RowBand band) {
  for (int y = band.first; y <= band.last; ++y) rows.set(static_cast<size_t>(y));
}

// The picture rows of the text row the cursor stands in.
RowBand CursorRows(const Screen& s) {
  const ModeGeometry& g = Geometry(s.mode);
  const int row = std::clamp(s.row, 1, g.rows);
  return {(row - 1) * g.cellHeight, row * g.cellHeight - 1};
}

RowBand PointerRows(std::optional<PointerTip> pointer, int height) {
  if (!pointer) return {};
  return {std::max(pointer->y, 0), std::min(pointer->y + kPointerHeight - 1, height - 1)};
}

RowBand TextRow(int row) {
  return {row * kTextCellHeight, (row + 1) * kTextCellHeight - 1};
}

// The rows whose screen memory differs from what was shown: pixel rows in graphics, the
// sixteen picture rows of each changed text row in the text mode.
void MarkChangedMemory(const Screen& s, const Screen& was, int height, RowSet& rows) {
  if (s.mode == ScreenMode::C) {
    for (int row = 0; row < kTextModeRows; ++row) {
      const auto* now = &s.cells[row * kTextColumns];
      if (!std::equal(now, now + kTextColumns, &was.cells[row * kTextColumns])) {
        Mark(rows, TextRow(row));
      }
    }
    return;
  }
  for (int y = 0; y < height; ++y) {
    const size_t at = static_cast<size_t>(y) * kScreenWidth;
    if (std::memcmp(&s.pixels[at], &was.pixels[at], kScreenWidth) != 0) {
      rows.set(static_cast<size_t>(y));
    }
  }
}

// The text rows holding a blinking cell: only they look different in the other phase.
void MarkBlinkingRows(const Screen& s, RowSet& rows) {
  for (int row = 0; row < kTextModeRows; ++row) {
    const auto* cells = &s.cells[row * kTextColumns];
    if (std::any_of(cells, cells + kTextColumns,
                    [](const TextCell& c) { return (c.attribute & 0x80) != 0; })) {
      Mark(rows, TextRow(row));
    }
  }
}

// What the rows to render are: every row, or those of the memory, the typing cursor and
// the pointer that changed.
RowSet RowsToRender(const Screen& s, bool blinkOn, std::optional<PointerTip> pointer,
                    const Picture& out, const ShownScreen& shown) {
  const int height = Geometry(s.mode).height;
  const Screen& was = shown.screen;
  RowSet rows;
  if (!shown.valid || s.mode != was.mode || s.palette != was.palette || out.height != height ||
      s.brightBackgrounds != was.brightBackgrounds) {
    Mark(rows, {0, height - 1});
    return rows;
  }
  MarkChangedMemory(s, was, height, rows);
  const bool blinks = s.mode == ScreenMode::C && !s.brightBackgrounds;
  if (blinks && blinkOn != shown.blinkOn) MarkBlinkingRows(s, rows);
  const bool cursorMoved = s.typingCursor != was.typingCursor || s.row != was.row ||
                           s.column != was.column || s.foreground != was.foreground ||
                           blinkOn != shown.blinkOn;
  if (cursorMoved) {
    if (s.typingCursor) Mark(rows, CursorRows(s));
    if (was.typingCursor) Mark(rows, CursorRows(was));
  }
  if (pointer != shown.pointer) {
    Mark(rows, PointerRows(pointer, height));
    Mark(rows, PointerRows(shown.pointer, height));
  }
  return rows;
}

// The marked rows as bands; bands fewer than kBandGap rows apart are one, the rows
// between them rendered and sent again, so that a present is a few requests.
constexpr int kBandGap = 16;

RowBands BandsOf(const RowSet& rows) {
  RowBands bands;
  for (int y = 0; y < kMaxScreenHeight; ++y) {
    if (!rows.test(static_cast<size_t>(y))) continue;
    if (!bands.empty() && y - bands.back().last <= kBandGap) {
      bands.back().last = y;
    } else {
      bands.push_back({y, y});
    }
  }
  return bands;
}

// What the picture was rendered from, of the pixels only the rows rendered: the others
// are the same already.
void Keep(const Screen& s, const RowBands& bands, Screen& was) {
  for (const RowBand& rows : bands) {
    const size_t from = static_cast<size_t>(rows.first) * kScreenWidth;
    const size_t to = static_cast<size_t>(rows.last + 1) * kScreenWidth;
    std::copy(s.pixels.begin() + from, s.pixels.begin() + to, was.pixels.begin() + from);
  }
  was.mode = s.mode;
  was.cells = s.cells;
  was.palette = s.palette;
  was.brightBackgrounds = s.brightBackgrounds;
  was.row = s.row;
  was.column = s.column;
  was.foreground = s.foreground;
  was.typingCursor = s.typingCursor;
}

}  // namespace

void SizePicture(const Screen& s, Picture& out) {
  out.width = kScreenWidth;
  out.height = Geometry(s.mode).height;
  out.pixels.resize(static_cast<size_t>(out.width) * out.height, kOpaque);
}

void RenderScreen(const Screen& s, bool blinkOn, Picture& out) {
  out.width = kScreenWidth;
  out.height = Geometry(s.mode).height;
  out.pixels.assign(size_t(out.width) * out.height, kOpaque);
  RenderRows(s, blinkOn, {0, out.height - 1}, out);
}

RowBands RenderChanges(const Screen& s, bool blinkOn, std::optional<PointerTip> pointer,
                       Picture& out, ShownScreen& shown) {
  const RowBands bands = BandsOf(RowsToRender(s, blinkOn, pointer, out, shown));
  if (bands.empty()) return bands;
  if (out.height != Geometry(s.mode).height || out.width != kScreenWidth) {
    RenderScreen(s, blinkOn, out);
  } else {
    for (const RowBand& rows : bands) RenderRows(s, blinkOn, rows, out);
  }
  // The pointer is drawn whole wherever it is: its rows are among those rendered.
  if (pointer) DrawPointer(out, pointer->x, pointer->y);
  Keep(s, bands, shown.screen);
  shown.valid = true;
  shown.blinkOn = blinkOn;
  shown.pointer = pointer;
  return bands;
}

RowBand Span(const RowBands& bands) {
  if (bands.empty()) return {};
  return {bands.front().first, bands.back().last};
}

}  // namespace machine
