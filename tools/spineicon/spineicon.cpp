// SPDX-License-Identifier: GPL-2.0-or-later
// spineicon FILE SIDE: TomeRack's icon, one red book spine in a compartment of the
// shelf, lettered by the pixel-font renderer as the "HELP" book is. The icon is drawn on
// the screen at the largest of the drawn sides that divides SIDE, each pixel then
// standing for a square of pixels, and written by FILE's ending: a PNG, an SVG of
// squares, or a C++ source that gives the window its icon.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "picture/p12vga.h"
#include "present/png.h"
#include "present/render.h"
#include "video/screen.h"

namespace {

// Away from the scratch cell at the top left, which the renderer borrows.
constexpr int kLeft = 100;
constexpr int kTop = 100;

constexpr int kWood = 6;
constexpr int kSpine = 4;
constexpr int kLabel = 14;
constexpr int kInk = 15;
constexpr int kLetterLength = 8;
// The dark brown the woodwork is given before the shelf is drawn.
constexpr machine::Rgb6 kWoodColour{17, 10, 7};

// One drawing of the icon. The title stands `inset` pixels in from the spine's left
// edge, as the shelf's labels stand 8 in, and is centred along it.
struct Drawing {
  int side;
  int board;
  int spineLeft;
  int spineWidth;
  int spineTop;
  int inset;
  const char* title;
};

// Smallest first; the small sides have no room for the whole title.
constexpr Drawing kDrawings[] = {
    // side, board, spine left, width, top, inset, title
    {16, 1, 3, 10, 1, 0, ""},       // a bare spine
    {24, 2, 5, 14, 2, 0, "T"},      // the first letter
    {32, 2, 6, 20, 2, 3, "TR"},     // the initials
    {48, 3, 10, 27, 5, 8, "TOME"},  // a wide spine of the shelf's second row
    {64, 4, 18, 28, 6, 8, "TOME"},  // a narrower spine, the title as large
};

const Drawing* DrawingFor(int side) {
  const Drawing* chosen = nullptr;
  for (const Drawing& drawing : kDrawings) {
    if (side % drawing.side == 0) chosen = &drawing;
  }
  return chosen;
}

void Draw(const Drawing& d) {
  using namespace machine;
  SetMode(ScreenMode::A);
  SetPalette(kWood, kWoodColour.red, kWoodColour.green, kWoodColour.blue);
  FilledBox(kLeft, kTop, kLeft + d.side - 1, kTop + d.side - 1, kWood);
  FilledBox(kLeft + d.board, kTop + d.board, kLeft + d.side - 1 - d.board,
            kTop + d.side - 1 - d.board, 0);
  const int x1 = kLeft + d.spineLeft;
  const int x2 = x1 + d.spineWidth - 1;
  const int y1 = kTop + d.spineTop;
  const int y2 = kTop + d.side - 1 - d.board - 1;
  FilledBox(x1, y1, x2, y2, kSpine);
  const std::string title = d.title;
  if (title.empty()) return;
  const int length = static_cast<int>(title.size()) * kLetterLength;
  const auto anchorX = static_cast<int16_t>(x1 + d.inset);
  const auto anchorY = static_cast<int16_t>((y1 + y2 + length) / 2);
  const int16_t colour = kLabel;
  SetTextColour(kInk);
  P12VGA(title, anchorX, anchorY, colour, kUpwards);
}

machine::Picture Cut(const machine::Picture& whole, int side, int scale) {
  machine::Picture icon;
  icon.width = icon.height = side * scale;
  icon.pixels.resize(static_cast<size_t>(icon.width) * icon.height);
  for (int y = 0; y < icon.height; ++y) {
    for (int x = 0; x < icon.width; ++x) {
      icon.pixels[static_cast<size_t>(y) * icon.width + x] =
          whole.pixels[static_cast<size_t>(kTop + y / scale) * whole.width + kLeft + x / scale];
    }
  }
  return icon;
}

uint32_t At(const machine::Picture& picture, int x, int y) {
  return picture.pixels[static_cast<size_t>(y) * picture.width + x];
}

// Each row's runs of one colour as rectangles, sharp-edged at any size.
bool WriteSvg(const machine::Picture& icon, int side, const std::string& path) {
  std::ofstream out(path);
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << side << "\" height=\"" << side
      << "\" viewBox=\"0 0 " << icon.width << ' ' << icon.height
      << "\" shape-rendering=\"crispEdges\">\n";
  for (int y = 0; y < icon.height; ++y) {
    for (int x = 0; x < icon.width;) {
      const uint32_t colour = At(icon, x, y);
      int end = x + 1;
      while (end < icon.width && At(icon, end, y) == colour) ++end;
      char fill[8];
      std::snprintf(fill, sizeof fill, "%06x", colour & 0xFFFFFFu);
      out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << end - x
          << "\" height=\"1\" fill=\"#" << fill << "\"/>\n";
      x = end;
    }
  }
  out << "</svg>\n";
  return static_cast<bool>(out.flush());
}

// The pixels as the window takes them, 0xAARRGGBB row by row.
bool WriteSource(const machine::Picture& icon, const std::string& path) {
  std::ofstream out(path);
  out << "// Drawn by spineicon.\n#include \"sdl/windowicon.h\"\n\n"
      << "namespace sdl {\n\nconst int kIconSide = " << icon.width
      << ";\nconst uint32_t kIconPixels[] = {\n";
  for (const uint32_t pixel : icon.pixels) out << "0x" << std::hex << pixel << "u,\n";
  out << "};\n\n}  // namespace sdl\n";
  return static_cast<bool>(out.flush());
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool Write(const machine::Picture& whole, const Drawing& drawing, int side,
           const std::string& path) {
  if (EndsWith(path, ".svg")) return WriteSvg(Cut(whole, drawing.side, 1), side, path);
  const machine::Picture icon = Cut(whole, drawing.side, side / drawing.side);
  if (EndsWith(path, ".cpp")) return WriteSource(icon, path);
  return machine::WritePng(icon, path);
}

}  // namespace

int main(int argc, char** argv) {
  const int side = argc == 3 ? std::atoi(argv[2]) : 0;
  const Drawing* drawing = side > 0 ? DrawingFor(side) : nullptr;
  if (drawing == nullptr) {
    std::fprintf(stderr, "usage: spineicon FILE SIDE (a multiple of 16, 24, 32, 48 or 64)\n");
    return 2;
  }
  Draw(*drawing);
  machine::Picture whole;
  machine::RenderScreen(machine::screen, true, whole);
  if (!Write(whole, *drawing, side, argv[1])) {
    std::fprintf(stderr, "spineicon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
