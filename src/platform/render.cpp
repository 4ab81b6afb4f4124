#include "platform/render.h"

#include <array>

#include "platform/glyphs.h"

namespace platform {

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

void RenderPixels(const Screen& s, const Colours& colours, Picture& out) {
  for (size_t i = 0; i < out.pixels.size(); ++i) out.pixels[i] = colours[s.pixels[i] & 0x0F];
}

// Bit 7 of the attribute blinks the character, so the background has only three bits.
void RenderCell(const TextCell& cell, int x0, int y0, bool blinkOn, const Colours& colours,
                Picture& out) {
  const uint32_t ink = colours[cell.attribute & 0x0F];
  const uint32_t paper = colours[(cell.attribute >> 4) & 0x07];
  const bool hidden = (cell.attribute & 0x80) && !blinkOn;
  for (int r = 0; r < 16; ++r) {
    const uint8_t bits = hidden ? 0 : kGlyphs8x16[cell.character][r];
    uint32_t* line = &out.pixels[(y0 + r) * out.width + x0];
    for (int c = 0; c < kGlyphWidth; ++c) line[c] = bits & (0x80 >> c) ? ink : paper;
  }
}

void RenderCells(const Screen& s, bool blinkOn, const Colours& colours, Picture& out) {
  const int cellHeight = Geometry(ScreenMode::C).cellHeight;
  for (int row = 0; row < kTextModeRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      RenderCell(s.cells[row * kTextColumns + column], column * kGlyphWidth, row * cellHeight,
                 blinkOn, colours, out);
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

}  // namespace

void RenderScreen(const Screen& s, bool blinkOn, Picture& out) {
  out.width = kScreenWidth;
  out.height = Geometry(s.mode).height;
  out.pixels.assign(size_t(out.width) * out.height, kOpaque);
  const Colours colours = ColoursOf(s);
  if (s.mode == ScreenMode::C) {
    RenderCells(s, blinkOn, colours, out);
  } else {
    RenderPixels(s, colours, out);
  }
  if (s.typingCursor && blinkOn) RenderTypingCursor(s, colours, out);
}

}  // namespace platform
