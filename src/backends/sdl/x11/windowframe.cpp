// SPDX-License-Identifier: GPL-2.0-or-later
// The frame the X window manager puts around the window, known before the window is
// shown: the window asks for it (_NET_REQUEST_FRAME_EXTENTS) and the manager answers with
// the window's _NET_FRAME_EXTENTS, so that the window can be sized, frame included, to fit
// the work area before anyone sees it. Without a window manager there is no frame.
#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "sdl/window.h"
#include "sdl/x11/x11.h"

namespace sdl {

namespace {

// How long a window manager may take to answer, in steps of kAnswerStepMs.
constexpr int kAnswerSteps = 50;
constexpr int kAnswerStepMs = 10;
// left, right, top, bottom
constexpr long kExtents = 4;
// The frame taken where a manager runs but tells none in time (a loaded machine, or a
// manager that does not answer the request): as large as the usual managers' frames,
// so that the window rather fits than runs off the screen.
constexpr WindowFrame kUntoldFrame{.top = 40, .left = 8, .bottom = 8, .right = 8};

bool ReadExtents(Display* display, Window window, Atom extents, WindowFrame& frame) {
  Atom type = 0;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* value = nullptr;
  const bool read = XGetWindowProperty(display, window, extents, 0, kExtents, False, XA_CARDINAL,
                                       &type, &format, &items, &after, &value) == Success &&
                    format == 32 && items == kExtents;
  if (read) {
    const auto* sides = reinterpret_cast<const long*>(value);
    frame = {static_cast<int>(sides[2]), static_cast<int>(sides[0]), static_cast<int>(sides[3]),
             static_cast<int>(sides[1])};
  }
  if (value != nullptr) XFree(value);
  return read;
}

}  // namespace

WindowFrame FrameOf(SDL_Window* window) {
  Display* display = nullptr;
  Window x11 = 0;
  if (!OnX11(window, display, x11) || !HasWindowManager(display)) return {};
  const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = x11;
  request.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
  request.xclient.format = 32;
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XFlush(display);
  WindowFrame frame;
  for (int step = 0; step < kAnswerSteps; ++step) {
    if (ReadExtents(display, x11, extents, frame)) {
      // SDL places the window by its frame's corner once it has seen the extents too.
      SDL_PumpEvents();
      return frame;
    }
    SDL_Delay(kAnswerStepMs);
  }
  return kUntoldFrame;
}

}  // namespace sdl
