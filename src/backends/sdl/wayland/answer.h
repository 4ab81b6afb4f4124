// SPDX-License-Identifier: GPL-2.0-or-later
// The window's text for another program that pastes it (answer.cpp): written into the
// pipe the compositor hands over, by a writer of its own, so that a reader that is slow
// or never reads stalls only that writer and never the window.
#pragma once

#include <string>

namespace sdl {

// Writes the text into the descriptor and closes it; the descriptor is the writer's now.
void Answer(int fd, std::string text);

}  // namespace sdl
