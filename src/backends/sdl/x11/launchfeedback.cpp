// SPDX-License-Identifier: GPL-2.0-or-later
// A launcher that shows feedback for what it starts (a busy cursor, a task bar entry)
// hands the program the launch's ID: DESKTOP_STARTUP_ID on X, XDG_ACTIVATION_TOKEN on
// Wayland. On X, where SDL does nothing of it, the window carries the ID, so that the
// window manager gives it the focus the user's launch earned, and the launch is said to
// be complete once the window shows, or once a second start has brought it forward. On
// Wayland SDL's window activates itself by the token, and a second start hands it on.
//
// Either ID is the one launch's: once the window shows, it leaves the environment, so
// that no book's program, started later from the shelf, presents it as its own.
//
// A book's program gets a launch of the window's own on X, as a launcher's: its ID is
// stamped with the server's time of the start, by which the window manager gives the
// program's first window the focus a user's start earns. It is complete when the
// command ends, where the program did not say so itself.
#include <SDL.h>
#include <X11/Xatom.h>
// libsn asks its users to say they know its interface is not declared frozen; it is
// Debian's, and the one the desktops' launchers use.
#define SN_API_NOT_YET_FROZEN
#include <libsn/sn.h>

#include <cstdlib>
#include <string>

#include "sdl/window.h"
#include "sdl/x11/x11.h"

namespace sdl {

namespace {

constexpr const char* kStartupIdVariable = "DESKTOP_STARTUP_ID";
constexpr const char* kActivationTokenVariable = "XDG_ACTIVATION_TOKEN";
// The launch a book's command was given, until the command ends.
struct BookLaunch {
  SnDisplay* sn = nullptr;
  SnLauncherContext* context = nullptr;
  Display* display = nullptr;
};
BookLaunch bookLaunch;

// libsn's messages go out inside its error trap, which has nothing to catch here: they go
// to the root window and to a window of libsn's own.
void NoTrap(SnDisplay*, Display*) {}

// Has `use` act on the launch named by DESKTOP_STARTUP_ID, on the display; nothing where
// the variable is unset or empty.
template <typename Use>
void WithLaunch(Display* display, Use use) {
  const char* id = std::getenv(kStartupIdVariable);
  if (id == nullptr || *id == '\0') return;
  SnDisplay* sn = sn_display_new(display, NoTrap, NoTrap);
  SnLauncheeContext* launch = sn_launchee_context_new(sn, DefaultScreen(display), id);
  use(launch);
  sn_launchee_context_unref(launch);
  sn_display_unref(sn);
  XFlush(display);
}

// The server's time now: that of a change of a property of the window's own (a
// zero-length append), as the window hears of it.
Time ServerTime(Display* display, Window window) {
  Atom stamp = XInternAtom(display, "_TOMERACK_TIME", False);
  XChangeProperty(display, window, stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
  XEvent event;
  XIfEvent(
      display, &event,
      [](Display*, XEvent* seen, XPointer wanted) {
        return seen->type == PropertyNotify &&
                       seen->xproperty.atom == *reinterpret_cast<Atom*>(wanted)
                   ? True
                   : False;
      },
      reinterpret_cast<XPointer>(&stamp));
  return event.xproperty.time;
}

}  // namespace

std::string StartBookLaunch(SDL_Window* window) {
  Display* display = nullptr;
  Window x11 = 0;
  if (bookLaunch.context != nullptr || !OnX11(window, display, x11)) return {};
  bookLaunch.display = display;
  bookLaunch.sn = sn_display_new(display, NoTrap, NoTrap);
  bookLaunch.context = sn_launcher_context_new(bookLaunch.sn, DefaultScreen(display));
  sn_launcher_context_set_name(bookLaunch.context, "TomeRack");
  sn_launcher_context_initiate(bookLaunch.context, "tomerack", "sh", ServerTime(display, x11));
  XFlush(display);
  return sn_launcher_context_get_startup_id(bookLaunch.context);
}

void EndBookLaunch() {
  if (bookLaunch.context == nullptr) return;
  sn_launcher_context_complete(bookLaunch.context);
  sn_launcher_context_unref(bookLaunch.context);
  sn_display_unref(bookLaunch.sn);
  XFlush(bookLaunch.display);
  bookLaunch = {};
}

void MarkLaunch(SDL_Window* window) {
  Display* display = nullptr;
  Window x11 = 0;
  if (!OnX11(window, display, x11)) return;
  WithLaunch(display,
             [x11](SnLauncheeContext* launch) { sn_launchee_context_setup_window(launch, x11); });
}

void EndLaunch(SDL_Window* window) {
  Display* display = nullptr;
  Window x11 = 0;
  if (OnX11(window, display, x11)) EndLaunchOn(display);
  unsetenv(kStartupIdVariable);
  unsetenv(kActivationTokenVariable);
}

void EndLaunchOn(Display* display) {
  WithLaunch(display, [](SnLauncheeContext* launch) { sn_launchee_context_complete(launch); });
}

}  // namespace sdl
