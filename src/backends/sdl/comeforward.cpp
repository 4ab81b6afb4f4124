// SPDX-License-Identifier: GPL-2.0-or-later
// The window comes forward when a second start for its shelf knocks at the hold's door:
// on Wayland no client can raise another's window, and the window asks the compositor
// for the focus (activation.cpp). Elsewhere SDL's raise does what the display allows.
// Whether the focus came is the knock's reply: a compositor may keep it from a window
// that asks without a launcher's token (mutter, kwin), and the second start says so.
//
// The knock comes on the host's thread, and the window comes forward on the window's:
// the token waits here, an event of the window's own tells of it, and the knock waits
// for the window's word.
#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>

#include "host.h"
#include "sdl/wayland/toplevel.h"
#include "sdl/window.h"

namespace sdl {

namespace {

static_assert(kComeForwardEvent == SDL_USEREVENT + 1);

// How long the window waits for the focus it asked for, and the knock for the window's
// word: within the two seconds the knocker waits for the reply.
constexpr Uint32 kFocusPatienceMs = 1000;
constexpr Uint32 kFocusStepMs = 10;
constexpr std::chrono::milliseconds kWordPatience{1500};

SDL_Window* shelfWindow = nullptr;

// The knock being answered: its token, until the window takes it, and the window's word.
struct Knock {
  std::mutex lock;
  std::condition_variable told;
  std::string token;
  bool answered = false;
  bool cameForward = false;
};
Knock knock;

void Knocked(const std::string& token) {
  std::unique_lock<std::mutex> hold(knock.lock);
  knock.token = token;
  knock.answered = false;
  SDL_Event event{};
  event.type = kComeForwardEvent;
  SDL_PushEvent(&event);
  const bool told = knock.told.wait_for(hold, kWordPatience, [] { return knock.answered; });
  if (!told || !knock.cameForward) host::DeclineKnock();
}

// Whether the window has the keyboard's focus within the patience.
bool AwaitFocus(SDL_Window* window) {
  const Uint32 start = SDL_GetTicks();
  for (;;) {
    SDL_PumpEvents();
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0) return true;
    if (SDL_GetTicks() - start >= kFocusPatienceMs) return false;
    SDL_Delay(kFocusStepMs);
  }
}

// The same for the window of the program's own on Wayland, by its keyboard's focus.
bool AwaitToplevelFocus() {
  const Uint32 start = SDL_GetTicks();
  for (;;) {
    PumpToplevel();
    if (ToplevelHasKeyboard()) return true;
    if (SDL_GetTicks() - start >= kFocusPatienceMs) return false;
    SDL_Delay(kFocusStepMs);
  }
}

}  // namespace

void AnswerSecondStarts(SDL_Window* window) {
  shelfWindow = window;
  host::AnswerKnocks(Knocked);
}

bool KnockForShelf(bool& cameForward) {
  const char* token = std::getenv("XDG_ACTIVATION_TOKEN");
  return host::KnockAtHolder(token != nullptr ? token : "", &cameForward);
}

void ComeForward() {
  std::string token;
  {
    const std::lock_guard<std::mutex> hold(knock.lock);
    token.swap(knock.token);
  }
  bool cameForward = false;
  if (ToplevelOpen()) {
    cameForward = ActivateToplevel(token) && AwaitToplevelFocus();
  } else if (shelfWindow != nullptr) {
    if (!ActivateOnWayland(shelfWindow, token)) SDL_RaiseWindow(shelfWindow);
    cameForward = AwaitFocus(shelfWindow);
  }
  {
    const std::lock_guard<std::mutex> hold(knock.lock);
    knock.answered = true;
    knock.cameForward = cameForward;
  }
  knock.told.notify_all();
}

}  // namespace sdl
