// SPDX-License-Identifier: GPL-2.0-or-later
// libdecor's frame around the toplevel's surface. libdecor makes the shell's toplevel only
// once it and its plugin have heard of the compositor's globals, a few round trips after
// it is asked for a frame; until then there is no toplevel to ask full screen of (libdecor
// would use the one it has not made). So the frame waits for its toplevel before it asks
// full screen and maps the surface, and the window's first configure comes as for a
// toplevel of the shell's.
#include "sdl/wayland/decoratedframe.h"

#include <SDL.h>
#include <libdecor.h>
#include <wayland-client.h>

#include "sdl/wayland/toplevel.h"

namespace sdl {

namespace {

// Round trips for libdecor's toplevel: its cairo plugin is ready during the second, once
// the compositor has told the shared memory's formats; two more for a plugin that waits
// on more of the compositor's answers.
constexpr int kRoundsToToplevel = 4;

void Failed(libdecor*, libdecor_error, const char* message) {
  SDL_LogWarn(SDL_LOG_CATEGORY_VIDEO, "libdecor: %s", message);
}

// The size libdecor gives is the window's without its frame; none (0 x 0) leaves it to
// the program. The frame is drawn for the size the window takes, and the configure acked.
void Configured(libdecor_frame* frame, libdecor_configuration* configuration, void*) {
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
  libdecor_state* taken = libdecor_state_new(size.width, size.height);
  libdecor_frame_commit(frame, taken, configuration);
  libdecor_state_free(taken);
}

void CloseAsked(libdecor_frame*, void*) {
  SDL_Event quit{.type = SDL_QUIT};
  SDL_PushEvent(&quit);
}

// libdecor drew its frame anew (the pointer over a button, an output's scale): the
// frame's subsurfaces show with the window's surface's next commit. The window's size and
// picture stay as they are.
void CommitAsked(libdecor_frame*, void*) {
  wl_surface_commit(ToplevelSurface());
}

// libdecor 0.1.1 takes its tables of handlers as mutable, yet only reads them; the
// handlers of its later versions stay none.
const libdecor_interface kContextEvents = [] {
  libdecor_interface events{};
  events.error = Failed;
  return events;
}();
const libdecor_frame_interface kFrameEvents = [] {
  libdecor_frame_interface events{};
  events.configure = Configured;
  events.close = CloseAsked;
  events.commit = CommitAsked;
  return events;
}();

}  // namespace

bool DecoratedFrame::Open(wl_display* display, wl_surface* surface, const char* title,
                          const char* applicationId, bool fullScreen) {
  context_ = libdecor_new(display, const_cast<libdecor_interface*>(&kContextEvents));
  if (context_ != nullptr) {
    frame_ = libdecor_decorate(context_, surface,
                               const_cast<libdecor_frame_interface*>(&kFrameEvents), nullptr);
  }
  if (frame_ == nullptr) {
    SDL_SetError("libdecor cannot frame the window");
    Close();
    return false;
  }
  libdecor_frame_set_title(frame_, title);
  libdecor_frame_set_app_id(frame_, applicationId);
  for (int round = 0; libdecor_frame_get_xdg_toplevel(frame_) == nullptr; ++round) {
    if (round == kRoundsToToplevel || wl_display_roundtrip(display) < 0) {
      SDL_SetError("libdecor made no toplevel for the window");
      Close();
      return false;
    }
  }
  if (fullScreen) libdecor_frame_set_fullscreen(frame_, nullptr);
  libdecor_frame_map(frame_);
  return true;
}

void DecoratedFrame::SetFullScreen(bool full) {
  if (full) {
    libdecor_frame_set_fullscreen(frame_, nullptr);
  } else {
    libdecor_frame_unset_fullscreen(frame_);
  }
}

void DecoratedFrame::SetTitle(const char* title) {
  libdecor_frame_set_title(frame_, title);
}

void DecoratedFrame::Close() {
  if (frame_ != nullptr) libdecor_frame_unref(frame_);
  if (context_ != nullptr) libdecor_unref(context_);
  frame_ = nullptr;
  context_ = nullptr;
}

}  // namespace sdl
