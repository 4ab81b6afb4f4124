// SPDX-License-Identifier: GPL-2.0-or-later
// The toplevel's frame where the compositor draws no decorations (no xdg-decoration, as
// under GNOME's mutter): libdecor's, which draws a title bar and borders of its own
// around the surface, and makes the shell's surface and toplevel for it.
#include <SDL.h>
#include <libdecor.h>

#include "sdl/wayland/toplevel.h"

namespace sdl {

namespace {

// libdecor's interfaces, which it keeps a pointer to, beside what they belong to.
struct DecoratedFrame {
  libdecor_interface contextEvents{};
  libdecor_frame_interface frameEvents{};
  libdecor* context = nullptr;
  libdecor_frame* frame = nullptr;
  // libdecor makes the frame's toplevel only once it has heard of the compositor's
  // globals: full screen asked before its first configure waits for it.
  bool configured = false;
  bool fullScreenWanted = false;
};
DecoratedFrame decorated;

void Failed(libdecor*, libdecor_error, const char* message) {
  SDL_LogWarn(SDL_LOG_CATEGORY_VIDEO, "libdecor: %s", message);
}

// A size of none leaves it to the program (0 x 0 for ToplevelConfigured).
void Configured(libdecor_frame* frame, libdecor_configuration* configuration, void*) {
  if (!decorated.configured) {
    decorated.configured = true;
    if (decorated.fullScreenWanted) libdecor_frame_set_fullscreen(frame, nullptr);
  }
  int width = 0;
  int height = 0;
  if (!libdecor_configuration_get_content_size(configuration, frame, &width, &height)) {
    width = 0;
    height = 0;
  }
  libdecor_window_state state = LIBDECOR_WINDOW_STATE_NONE;
  const bool full = libdecor_configuration_get_window_state(configuration, &state) &&
                    (state & LIBDECOR_WINDOW_STATE_FULLSCREEN) != 0;
  const ConfiguredSize size = ToplevelConfigured(width, height, full);
  libdecor_state* applied = libdecor_state_new(size.width, size.height);
  libdecor_frame_commit(frame, applied, configuration);
  libdecor_state_free(applied);
}

void Closed(libdecor_frame*, void*) {
  SDL_Event quit{.type = SDL_QUIT};
  SDL_PushEvent(&quit);
}

// Its subsurfaces drawn anew: the window's next present commits the surface.
void CommitAsked(libdecor_frame*, void*) {
  ToplevelConfigured(0, 0, ToplevelFullScreen());
}

}  // namespace

bool OpenDecoratedFrame(wl_display* display, wl_surface* surface, const char* title,
                        const char* applicationId, bool fullScreen) {
  decorated.contextEvents.error = Failed;
  decorated.frameEvents.configure = Configured;
  decorated.frameEvents.close = Closed;
  decorated.frameEvents.commit = CommitAsked;
  decorated.context = libdecor_new(display, &decorated.contextEvents);
  if (decorated.context == nullptr) return false;
  decorated.frame = libdecor_decorate(decorated.context, surface, &decorated.frameEvents, nullptr);
  if (decorated.frame == nullptr) {
    CloseDecoratedFrame();
    return false;
  }
  libdecor_frame_set_title(decorated.frame, title);
  libdecor_frame_set_app_id(decorated.frame, applicationId);
  decorated.fullScreenWanted = fullScreen;
  libdecor_frame_map(decorated.frame);
  return true;
}

bool DecoratedFrameOpen() {
  return decorated.frame != nullptr;
}

void SetDecoratedFullScreen(bool full) {
  if (!decorated.configured) {
    decorated.fullScreenWanted = full;
  } else if (full) {
    libdecor_frame_set_fullscreen(decorated.frame, nullptr);
  } else {
    libdecor_frame_unset_fullscreen(decorated.frame);
  }
}

void SetDecoratedTitle(const char* title) {
  libdecor_frame_set_title(decorated.frame, title);
}

void CloseDecoratedFrame() {
  if (decorated.frame != nullptr) libdecor_frame_unref(decorated.frame);
  if (decorated.context != nullptr) libdecor_unref(decorated.context);
  decorated = {};
}

}  // namespace sdl
