// SPDX-License-Identifier: GPL-2.0-or-later
// Text the console selected, offered to the desktop's other programs as xterm offers it:
// a selection becomes the primary selection (a middle click pastes it), Ctrl+Shift+C puts
// it on the clipboard. The program's own toplevel on Wayland offers them itself: SDL's
// calls reach only SDL's own window.
#include <SDL.h>

#include <string>

#include "sdl/wayland/toplevel.h"
#include "sdl/window.h"

namespace sdl {

void OfferSelection(std::string_view utf8, bool toClipboard) {
  if (ToplevelOpen()) return OfferToplevelSelection(utf8, toClipboard);
  const std::string text(utf8);
  if (toClipboard) {
    SDL_SetClipboardText(text.c_str());
  } else {
    SDL_SetPrimarySelectionText(text.c_str());
  }
}

}  // namespace sdl
