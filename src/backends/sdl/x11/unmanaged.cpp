// SPDX-License-Identifier: GPL-2.0-or-later
// Full screen on an X server without a window manager (a bare server, as xinit or a kiosk
// starts it): nobody takes up the full-screen state SDL asks for, while SDL takes the
// window to be as large as the screen. The window covers the screen by a configure of its
// own then, and goes back to where it was when full screen ends.
#include <SDL.h>
#include <X11/Xlib.h>

#include "sdl/window.h"
#include "sdl/x11/x11.h"

namespace sdl {

namespace {

// Where the window stood before it covered the screen.
struct Place {
  int x, y;
  unsigned width, height;
};
Place windowed{};

}  // namespace

void FollowFullScreen(SDL_Window* window, bool full) {
  Display* display = nullptr;
  Window x11 = 0;
  if (!OnX11(window, display, x11) || HasWindowManager(display)) return;
  if (full) {
    SDL_Rect screen;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &screen) != 0) return;
    Window root;
    unsigned border, depth;
    XGetGeometry(display, x11, &root, &windowed.x, &windowed.y, &windowed.width, &windowed.height,
                 &border, &depth);
    XMoveResizeWindow(display, x11, screen.x, screen.y, screen.w, screen.h);
  } else if (windowed.width != 0) {
    XMoveResizeWindow(display, x11, windowed.x, windowed.y, windowed.width, windowed.height);
  }
  XFlush(display);
}

}  // namespace sdl
