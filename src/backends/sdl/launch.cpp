// SPDX-License-Identifier: GPL-2.0-or-later
// A book's command and the windows it opens. They get the window's means to take the
// focus, as a launcher hands it to what it starts: a fresh activation token on Wayland,
// a launch's ID on X.
// Where the compositor keeps a full-screen window above every other, even one that has
// just opened (sway, for Wayland and Xwayland windows alike), the window leaves full
// screen while the command runs, so that the command's window opens beside it, shown
// and focused, and takes full screen back when the command has ended.
#include <SDL.h>

#include <cstdlib>
#include <string>

#include "sdl/wayland/toplevel.h"
#include "sdl/window.h"

namespace sdl {

namespace {

constexpr char kActivationTokenVariable[] = "XDG_ACTIVATION_TOKEN";
constexpr char kStartupIdVariable[] = "DESKTOP_STARTUP_ID";
// sway's session names its socket for its clients.
constexpr char kSwaySocketVariable[] = "SWAYSOCK";

// The command's run, from its start to its end.
struct Launch {
  bool leftFullScreen = false;  // to be taken back at the end
};
Launch launch;

bool KeepsFullScreenOnTop() {
  return SDL_getenv(kSwaySocketVariable) != nullptr;
}

}  // namespace

void CommandRuns(bool runs) {
  SDL_Window* window = ShelfWindow();
  const bool own = ToplevelOpen();
  if (window == nullptr && !own) return;
  if (runs) {
    const std::string token = own ? ToplevelLaunchToken() : LaunchTokenOnWayland(window);
    if (!token.empty()) ::setenv(kActivationTokenVariable, token.c_str(), 1);
    const std::string id = own ? std::string() : StartBookLaunch(window);
    if (!id.empty()) ::setenv(kStartupIdVariable, id.c_str(), 1);
    launch.leftFullScreen = KeepsFullScreenOnTop() && FullScreen();
    if (launch.leftFullScreen) ToggleFullscreen();
    return;
  }
  ::unsetenv(kActivationTokenVariable);
  ::unsetenv(kStartupIdVariable);
  EndBookLaunch();
  if (launch.leftFullScreen && !FullScreen()) ToggleFullscreen();
  launch.leftFullScreen = false;
}

}  // namespace sdl
