// SPDX-License-Identifier: GPL-2.0-or-later
// The window backend: SDL2. Only this folder includes SDL.
#pragma once

#include "backend.h"

namespace sdl {

// The window as the machine's backend, for the entry point to install.
extern const backend::Backend kBackend;

struct Options {
  bool fullScreen = true;
  // The picture scaled by whole numbers only; else it fills the largest 4:3 area.
  bool wholeScaling = false;
};

// Opens the window; false, with a message on standard error, when there is no display.
bool Open(const Options& options);
void Close();

// Brings forward the window of another TomeRack on the display that shows the shelf of
// the current directory; false when there is none to be found. `cameForward` says
// whether it came forward.
bool BringShelfForward(bool& cameForward);

}  // namespace sdl
