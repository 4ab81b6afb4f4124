// SPDX-License-Identifier: GPL-2.0-or-later
// The picture's routines as their steps go, every glyph borrowed through the scratch cell
// a pixel at a time and every operation of the scene drawn in turn. The quick drawing of
// P12VGA and DRAWSHELF must leave the screen exactly as these do; where it cannot tell
// that it would, it draws through them.
#pragma once

#include <cstdint>
#include <string>

namespace stepwise {

void P12VGA(const std::string& text, const int16_t& x, const int16_t& y, const int16_t& colour,
            const int16_t& mode);
void DRAWSHELF();

}  // namespace stepwise
