// SPDX-License-Identifier: GPL-2.0-or-later
// The toplevel's frame where the compositor draws no decorations (it offers no
// xdg-decoration, as weston and GNOME's mutter): libdecor's (decoratedframe.cpp), which
// makes the shell's surface and toplevel for the window's surface and draws a title bar
// and borders around it on subsurfaces of its own, none while full screen. Its configure
// and close go where the shell's do (toplevel.h).
#pragma once

struct libdecor;
struct libdecor_frame;
struct wl_display;
struct wl_surface;

namespace sdl {

// Open from Open() to Close(); the toplevel that owns it closes it before the surface.
class DecoratedFrame {
 public:
  // Frames the surface, titled and named, and maps it, full screen or as a window: the
  // toplevel is made and full screen asked of it before the surface's first commit, as
  // for a toplevel of the shell's. False (with the reason as SDL's error) where libdecor
  // makes no toplevel.
  bool Open(wl_display* display, wl_surface* surface, const char* title, const char* applicationId,
            bool fullScreen);
  bool IsOpen() const { return frame_ != nullptr; }
  void SetFullScreen(bool full);
  void SetTitle(const char* title);
  void Close();

 private:
  libdecor* context_ = nullptr;
  libdecor_frame* frame_ = nullptr;
};

}  // namespace sdl
