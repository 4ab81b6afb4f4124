// SPDX-License-Identifier: GPL-2.0-or-later
// What the window's wait watches: the program's own toplevel on Wayland, whose events
// come to SDL's queue as they are read, else the X server's connection where the server
// scales the picture, else nothing, and SDL waits itself. The desktop's texts are the
// toplevel's or SDL's likewise.
#include <SDL.h>

#include "sdl/wayland/toplevel.h"
#include "sdl/window.h"

namespace sdl {

int EventDescriptor() {
  return ToplevelOpen() ? ToplevelDescriptor() : DisplayDescriptor();
}

bool EventsPending() {
  return ToplevelOpen() ? ToplevelHasEvents() : DisplayHasEvents();
}

void PumpEvents() {
  SDL_PumpEvents();
  if (ToplevelOpen()) PumpToplevel();
}

char* ClipboardText() {
  return ToplevelOpen() ? ToplevelClipboardText() : SDL_GetClipboardText();
}

char* PrimarySelectionText() {
  return ToplevelOpen() ? ToplevelPrimarySelectionText() : SDL_GetPrimarySelectionText();
}

}  // namespace sdl
