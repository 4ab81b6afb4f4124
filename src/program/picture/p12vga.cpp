// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture/p12vga.h"

#include <string_view>

#include "keys/spoken.h"
#include "picture/glyphmasks.h"
#include "picture/layouts.h"
#include "picture/stepwise.h"
#include "runtime/speech.h"
#include "video/screen.h"

namespace stepwise {

void P12VGA(const std::string& text, const int16_t& x, const int16_t& y, const int16_t& colour,
            const int16_t& mode) {
  const Layout& layout = LayoutOf(mode);
  for (size_t at = 0; at < text.size(); ++at) {
    const int i = static_cast<int>(at) + 1;
    machine::Locate(1, 1);
    machine::Print(std::string_view(text).substr(at, 1), true);
    for (int c = 0; c < kGlyphColumns; ++c) {
      for (int r = 0; r < kGlyphRows; ++r) {
        if (machine::Point(c, r) == 0) continue;
        const int px = layout.X(x, i, c, r);
        const int py = layout.Y(y, i, c, r);
        for (int n = 0; n < layout.pixels; ++n) {
          machine::PSet(px + n * layout.twinX, py + n * layout.twinY, colour);
        }
      }
    }
  }
}

}  // namespace stepwise

void P12VGA(const std::string& text, const int16_t& x, const int16_t& y, const int16_t& colour,
            const int16_t& mode) {
  if (machine::Speaking()) TellMonitor(text, x, y, mode);
  if (!DrawByGlyphMasks(text, x, y, colour, mode)) stepwise::P12VGA(text, x, y, colour, mode);
}
