// SPDX-License-Identifier: GPL-2.0-or-later
// The window the program is shown in: SDL's (sdl.cpp), or on Windows its own (windows.cpp).
#pragma once

#include "backend.h"

// Opens the window; false, with a message on standard error, when there is none to open.
bool OpenWindow();
void CloseWindow();
// The window as the machine's backend.
const backend::Backend& WindowBackend();

// Where --user keeps the shelf, as the help says it, and why it is not known.
extern const char kUserShelfHelp[];
extern const char kUserShelfUnknown[];
