// SPDX-License-Identifier: GPL-2.0-or-later
// One window per shelf: the window carries a property naming its shelf directory (the
// machine, and the directory's device and inode, so that any path to it names it alike),
// and a second start for that directory finds the window on the display by it and has
// it brought forward, in place of a second window, and its own launch ends there. The
// display is the user's own: a client that can set properties on it can do as much to
// the windows themselves. Where the window is no X one, the second start knocks at the
// hold's door (comeforward.cpp).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <string>

#include "sdl/sdl.h"
#include "sdl/window.h"
#include "sdl/x11/x11.h"

namespace sdl {

namespace {

constexpr char kShelfProperty[] = "_TOMERACK_SHELF";
// Under a window manager the window lies inside its frame, and the frame may lie inside
// a parent of the manager's.
constexpr int kDepth = 3;

// The current directory as the property names it; empty when it cannot be told.
std::string ShelfName() {
  struct stat directory;
  std::array<char, 256> host{};
  if (::stat(".", &directory) != 0 || ::gethostname(host.data(), host.size() - 1) != 0) {
    return {};
  }
  return std::string(host.data()) + " " + std::to_string(directory.st_dev) + ":" +
         std::to_string(directory.st_ino);
}

bool NamesShelf(Display* display, Window window, Atom property, const std::string& shelf) {
  Atom type = 0;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* value = nullptr;
  const bool names = XGetWindowProperty(display, window, property, 0, 64, False, XA_STRING, &type,
                                        &format, &items, &after, &value) == Success &&
                     format == 8 && value != nullptr &&
                     std::string(reinterpret_cast<const char*>(value), items) == shelf;
  if (value != nullptr) XFree(value);
  return names;
}

// The window under `parent`, at most `depth` levels down, that names the shelf; 0 for none.
Window FindShelf(Display* display, Window parent, int depth, Atom property,
                 const std::string& shelf) {
  Window root = 0;
  Window up = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, parent, &root, &up, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    if (NamesShelf(display, children[i], property, shelf)) found = children[i];
  }
  for (unsigned int i = 0; i < count && found == 0 && depth > 1; ++i) {
    found = FindShelf(display, children[i], depth - 1, property, shelf);
  }
  if (children != nullptr) XFree(children);
  return found;
}

// Through the window manager, as a pager asks it (source 2), which managers honour where
// they would refuse an application's own request; without one, by the server itself.
void Activate(Display* display, Window window) {
  if (!HasWindowManager(display)) {
    XRaiseWindow(display, window);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    return;
  }
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = window;
  request.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  request.xclient.format = 32;
  request.xclient.data.l[0] = 2;
  request.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &request);
}

}  // namespace

void MarkShelf(SDL_Window* window) {
  Display* display = nullptr;
  Window x11 = 0;
  const std::string shelf = ShelfName();
  if (shelf.empty() || !OnX11(window, display, x11)) return;
  XChangeProperty(display, x11, XInternAtom(display, kShelfProperty, False), XA_STRING, 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(shelf.data()),
                  static_cast<int>(shelf.size()));
  XFlush(display);
}

// An X window is found and activated from here, where the window manager honours it;
// a window elsewhere (Wayland's) is knocked for, and comes forward itself.
bool BringShelfForward(bool& cameForward) {
  const std::string shelf = ShelfName();
  Display* display = shelf.empty() ? nullptr : XOpenDisplay(nullptr);
  Window window = 0;
  if (display != nullptr) {
    const Atom property = XInternAtom(display, kShelfProperty, False);
    window = FindShelf(display, DefaultRootWindow(display), kDepth, property, shelf);
    if (window != 0) {
      Activate(display, window);
      EndLaunchOn(display);
    }
    XCloseDisplay(display);
  }
  cameForward = window != 0;
  return window != 0 || KnockForShelf(cameForward);
}

}  // namespace sdl
