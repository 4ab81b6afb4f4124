#include "picture/p12vga.h"

#include <array>
#include <string_view>

#include "platform/screen.h"

namespace {

// The scratch cell: text row 1, column 1, pixels x 0-7, y 0-15.
constexpr int kGlyphColumns = 8;
constexpr int kGlyphRows = 16;

// Where ink pixel (c, r) of character i lands: x = anchor x + xi*i + xc*c + xr*r + xk,
// and y likewise. A doubled layout sets a twin pixel next to it, offset by (twinX, twinY),
// after the first.
struct Layout {
  int8_t xi, xc, xr, xk;
  int8_t yi, yc, yr, yk;
  int8_t pixels;  // 0 for a mode outside 1-12
  int8_t twinX, twinY;
};

constexpr Layout kNoLayout{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Indexed by mode 1-12.
// clang-format off
constexpr std::array<Layout, 13> kLayouts{{
    kNoLayout,
//   xi xc  xr xk   yi  yc  yr yk  px tx ty
    {0,  0,  1, 0,  -8, -1,  0, 8,  1, 0, 0},  // 1 quarter turn counter-clockwise, upwards
    {0,  0,  1, 0,  -8, -1,  1, 8,  1, 0, 0},  // 2 as 1, each glyph row a pixel lower
    {0,  1,  0, 0,  12,  0,  1, 0,  1, 0, 0},  // 3 upright, stacked downwards 12 apart
    {0,  0, -1, 8,   8,  1,  0, 0,  1, 0, 0},  // 4 quarter turn clockwise, downwards
    {0,  0, -1, 8,   8,  1, -1, 0,  1, 0, 0},  // 5 as 4, each glyph row a pixel higher
    {0,  0,  2, 0,  -8, -1,  0, 8,  2, 1, 0},  // 6 as 1, glyph rows two pixels wide
    {0,  0,  2, 0,  -8, -1,  1, 8,  2, 1, 0},  // 7 as 2, glyph rows two pixels wide
    {0,  2,  0, 0,  12,  0,  1, 0,  2, 1, 0},  // 8 as 3, glyph columns two pixels wide
    {8,  1,  0, 0,   0,  0,  1, 0,  1, 0, 0},  // 9 left to right
    {8,  1, -1, 0,   0,  0,  1, 0,  1, 0, 0},  // 10 as 9, leaning right
    {8,  1,  0, 0,   0,  0,  2, 0,  2, 0, 1},  // 11 as 9, double height
    {8,  1, -1, 0,   0,  0,  2, 0,  2, 0, 1},  // 12 as 10, double height
}};
// clang-format on

const Layout& LayoutOf(int mode) {
  return mode >= 1 && mode < static_cast<int>(kLayouts.size()) ? kLayouts[mode] : kNoLayout;
}

}  // namespace

void P12VGA(const std::string& text, const int16_t& x, const int16_t& y, const int16_t& colour,
            const int16_t& mode) {
  const Layout& layout = LayoutOf(mode);
  for (size_t at = 0; at < text.size(); ++at) {
    const int i = static_cast<int>(at) + 1;
    platform::Locate(1, 1);
    platform::Print(std::string_view(text).substr(at, 1), true);
    for (int c = 0; c < kGlyphColumns; ++c) {
      for (int r = 0; r < kGlyphRows; ++r) {
        if (platform::Point(c, r) == 0) continue;
        const int px = x + layout.xi * i + layout.xc * c + layout.xr * r + layout.xk;
        const int py = y + layout.yi * i + layout.yc * c + layout.yr * r + layout.yk;
        for (int n = 0; n < layout.pixels; ++n) {
          platform::PSet(px + n * layout.twinX, py + n * layout.twinY, colour);
        }
      }
    }
  }
}
