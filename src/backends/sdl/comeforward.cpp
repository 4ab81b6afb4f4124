// SPDX-License-Identifier: GPL-2.0-or-later
// The window comes forward when a second start for its shelf knocks at the hold's door:
// on Wayland no client can raise another's window, and the window asks the compositor
// for the focus (activation.cpp). Elsewhere SDL's raise does what the display allows.
//
// The knock comes on the host's thread, and the window comes forward on the window's:
// the token waits here, and an event of the window's own tells of it.
#include <SDL.h>

#include <cstdlib>
#include <mutex>
#include <string>

#include "host.h"
#include "sdl/wayland/toplevel.h"
#include "sdl/window.h"

namespace sdl {

namespace {

static_assert(kComeForwardEvent == SDL_USEREVENT + 1);

SDL_Window* shelfWindow = nullptr;
std::mutex knocked;
std::string waitingToken;

void Knocked(const std::string& token) {
  {
    const std::lock_guard<std::mutex> hold(knocked);
    waitingToken = token;
  }
  SDL_Event event{};
  event.type = kComeForwardEvent;
  SDL_PushEvent(&event);
}

}  // namespace

void AnswerSecondStarts(SDL_Window* window) {
  shelfWindow = window;
  host::AnswerKnocks(Knocked);
}

bool KnockForShelf() {
  const char* token = std::getenv("XDG_ACTIVATION_TOKEN");
  return host::KnockAtHolder(token != nullptr ? token : "");
}

void ComeForward() {
  std::string token;
  {
    const std::lock_guard<std::mutex> hold(knocked);
    token.swap(waitingToken);
  }
  if (ToplevelOpen()) {
    ActivateToplevel(token);
    return;
  }
  if (shelfWindow == nullptr) return;
  if (!ActivateOnWayland(shelfWindow, token)) SDL_RaiseWindow(shelfWindow);
}

}  // namespace sdl
