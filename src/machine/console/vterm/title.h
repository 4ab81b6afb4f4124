// SPDX-License-Identifier: GPL-2.0-or-later
// The window's title a command names (OSC 0 or 2), made safe for a window manager to show.
#pragma once

#include <string>
#include <string_view>

namespace machine::console {

// The title as the window shows it: valid UTF-8 of printable characters (controls, C1's
// among them, and invalid bytes left out), at most backend::kLongestTitle bytes of whole
// characters.
std::string ShownTitle(std::string_view text);

}  // namespace machine::console
