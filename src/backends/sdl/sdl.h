// SPDX-License-Identifier: GPL-2.0-or-later
// The window backend: SDL2. Only this folder includes SDL.
#pragma once

#include "backend.h"

namespace sdl {

// The window as the machine's backend, for the entry point to install.
extern const backend::Backend kBackend;

// Opens the window; false, with a message on standard error, when there is no display.
bool Open();
void Close();

}  // namespace sdl
