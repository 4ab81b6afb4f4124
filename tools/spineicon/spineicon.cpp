// spineicon FILE SIDE: TomeRack's icon, one red book spine in a compartment of the
// shelf, lettered by the pixel-font renderer as the "HELP" book is, written as a PNG of
// SIDE x SIDE pixels (a multiple of 48).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "picture/p12vga.h"
#include "platform/png.h"
#include "platform/render.h"
#include "platform/screen.h"

namespace {

constexpr int kSide = 48;
// Away from the scratch cell at the top left, which the renderer borrows.
constexpr int kLeft = 100;
constexpr int kTop = 100;

constexpr int kWood = 6;
constexpr int kSpine = 4;
constexpr int kLabel = 14;
constexpr int kInk = 15;
constexpr int kLayoutUpwards = 1;
constexpr int kLetterHeight = 8;
// The dark brown the woodwork is given before the shelf is drawn.
constexpr platform::Rgb6 kWoodColour{17, 10, 7};

constexpr char kTitle[] = "TOME";
constexpr int kBoard = 3;
constexpr int kSpineLeft = 10;
constexpr int kSpineWidth = 27;  // a wide spine of the second shelf row
constexpr int kSpineTop = 5;

void DrawIcon() {
  using namespace platform;
  SetMode(ScreenMode::A);
  SetPalette(kWood, kWoodColour.red, kWoodColour.green, kWoodColour.blue);
  FilledBox(kLeft, kTop, kLeft + kSide - 1, kTop + kSide - 1, kWood);
  FilledBox(kLeft + kBoard, kTop + kBoard, kLeft + kSide - 1 - kBoard, kTop + kSide - 1 - kBoard,
            0);
  const int x1 = kLeft + kSpineLeft;
  const int x2 = x1 + kSpineWidth - 1;
  const int y1 = kTop + kSpineTop;
  const int y2 = kTop + kSide - 1 - kBoard - 1;
  FilledBox(x1, y1, x2, y2, kSpine);
  // Centred along the spine, and 8 pixels in from its left edge like the shelf's labels.
  const int length = static_cast<int>(sizeof kTitle - 1) * kLetterHeight;
  const auto anchorX = static_cast<int16_t>(x1 + 8);
  const auto anchorY = static_cast<int16_t>((y1 + y2 + length) / 2);
  const int16_t colour = kLabel;
  const int16_t layout = kLayoutUpwards;
  SetTextColour(kInk);
  P12VGA(kTitle, anchorX, anchorY, colour, layout);
}

platform::Picture Cut(const platform::Picture& whole, int scale) {
  platform::Picture icon;
  icon.width = icon.height = kSide * scale;
  icon.pixels.resize(static_cast<size_t>(icon.width) * icon.height);
  for (int y = 0; y < icon.height; ++y) {
    for (int x = 0; x < icon.width; ++x) {
      icon.pixels[static_cast<size_t>(y) * icon.width + x] =
          whole.pixels[static_cast<size_t>(kTop + y / scale) * whole.width + kLeft + x / scale];
    }
  }
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  const int side = argc == 3 ? std::atoi(argv[2]) : 0;
  if (side <= 0 || side % kSide != 0) {
    std::fprintf(stderr, "usage: spineicon FILE SIDE (a multiple of %d)\n", kSide);
    return 2;
  }
  DrawIcon();
  platform::Picture whole;
  platform::RenderScreen(platform::screen, true, whole);
  if (!platform::WritePng(Cut(whole, side / kSide), argv[1])) {
    std::fprintf(stderr, "spineicon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
