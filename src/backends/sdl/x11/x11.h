// SPDX-License-Identifier: GPL-2.0-or-later
// What the window's X11 files share: the window's X side, and the window manager's.
#pragma once

#include <X11/Xlib.h>

struct SDL_Window;

namespace sdl {

// The window's display connection and X window; false where it is not an X11 window.
bool OnX11(SDL_Window* window, Display*& display, Window& x11);
// Whether a window manager runs on the display (_NET_SUPPORTING_WM_CHECK).
bool HasWindowManager(Display* display);
// Completes the launch a launcher gave the program, on the display: a second start's, on
// the display of the window it brought forward (launchfeedback.cpp).
void EndLaunchOn(Display* display);

}  // namespace sdl
