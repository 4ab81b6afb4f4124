// SPDX-License-Identifier: GPL-2.0-or-later
// TomeRack's own toplevel on Wayland: made full screen or as a window of the largest
// whole factor of the area that the output holds, titled and named as the menu entry
// (tomerack.desktop), with the compositor's decorations where it draws them
// (xdg-decoration), else in libdecor's frame (decoratedframe.h). The compositor's
// configure sets its size and full-screen state; its close ends the session as SDL's
// quit does.
#include "sdl/wayland/toplevel.h"

#include <SDL.h>
#include <poll.h>
#include <sys/epoll.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "sdl/wayland/decoratedframe.h"
#include "sdl/wayland/outputscale.h"
#include "sdl/window.h"
#include "sdl/xdg-decoration-unstable-v1-client-protocol.h"
#include "sdl/xdg-shell-client-protocol.h"
#include "video/screen.h"

namespace sdl {

namespace {

constexpr char kTitle[] = "TomeRack";
// The menu entry's name, which desktops match a window's application ID with.
constexpr char kApplicationId[] = "tomerack";
constexpr char kForceSdlVariable[] = "TOMERACK_SDL_WINDOW";
constexpr int kMaxScale = 3;

// The full-screen state last asked for, until a configure shows it. A configure the
// compositor sent before it had the request shows the state before: the first configure
// that does not show it asks once more, and the one after that is the compositor's word.
struct FullScreenAsked {
  bool pending = false;
  bool full = false;
  bool again = false;
};

struct Toplevel {
  wl_display* display = nullptr;
  wl_registry* registry = nullptr;
  wl_compositor* compositor = nullptr;
  bool hasShm = false;
  xdg_wm_base* shell = nullptr;
  zxdg_decoration_manager_v1* decorations = nullptr;
  wl_surface* surface = nullptr;
  xdg_surface* shellSurface = nullptr;
  xdg_toplevel* role = nullptr;
  zxdg_toplevel_decoration_v1* decoration = nullptr;
  // The shell's toplevel's maker where the compositor draws no decorations.
  DecoratedFrame frame;
  // The connection and the key repeat's timer, as one descriptor to wait on.
  int waits = -1;
  // The size as configured, and the size it takes as a window where the compositor
  // leaves it to the program, in the compositor's units.
  int width = machine::kScreenWidth;
  int height = machine::kAreaHeight;
  int windowWidth = machine::kScreenWidth;
  int windowHeight = machine::kAreaHeight;
  bool fullScreen = false;
  bool configured = false;
  FullScreenAsked asked;
  // The toplevel's configure, which its surface's configure then applies.
  int pendingWidth = 0;
  int pendingHeight = 0;
  bool pendingFullScreen = false;
};
Toplevel toplevel;

void PushEvent(SDL_Event event) {
  SDL_PushEvent(&event);
}

void Pinged(void*, xdg_wm_base* shell, uint32_t serial) {
  xdg_wm_base_pong(shell, serial);
}
const xdg_wm_base_listener kShell{Pinged};

void Announced(void*, wl_registry* registry, uint32_t name, const char* interface,
               uint32_t version) {
  Toplevel& t = toplevel;
  if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
    t.compositor = static_cast<wl_compositor*>(
        wl_registry_bind(registry, name, &wl_compositor_interface, std::min(version, 4U)));
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
    t.hasShm = true;
  } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
    t.shell =
        static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
    xdg_wm_base_add_listener(t.shell, &kShell, nullptr);
  } else if (std::strcmp(interface, zxdg_decoration_manager_v1_interface.name) == 0) {
    t.decorations = static_cast<zxdg_decoration_manager_v1*>(
        wl_registry_bind(registry, name, &zxdg_decoration_manager_v1_interface, 1));
  } else if (!BindSelectionGlobal(t.display, registry, name, interface, version)) {
    BindSeatGlobal(registry, name, interface, version);
  }
}
void Withdrawn(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry{Announced, Withdrawn};

void Configured(void*, xdg_toplevel*, int32_t width, int32_t height, wl_array* states) {
  Toplevel& t = toplevel;
  t.pendingWidth = width;
  t.pendingHeight = height;
  t.pendingFullScreen = false;
  const auto* state = static_cast<const uint32_t*>(states->data);
  for (size_t i = 0; i < states->size / sizeof(uint32_t); ++i) {
    if (state[i] == XDG_TOPLEVEL_STATE_FULLSCREEN) t.pendingFullScreen = true;
  }
}

// The window's close, as SDL's quit.
void CloseAsked(void*, xdg_toplevel*) {
  PushEvent(SDL_Event{.type = SDL_QUIT});
}
// The events of the shell's first version; those of later ones never come.
const xdg_toplevel_listener kRole{.configure = Configured,
                                  .close = CloseAsked,
                                  .configure_bounds = nullptr,
                                  .wm_capabilities = nullptr};

// A size of none leaves it to the program: the window's own size.
void SurfaceConfigured(void*, xdg_surface* surface, uint32_t serial) {
  const Toplevel& t = toplevel;
  xdg_surface_ack_configure(surface, serial);
  ToplevelConfigured(t.pendingWidth, t.pendingHeight, t.pendingFullScreen);
}
const xdg_surface_listener kSurface{SurfaceConfigured};

// The window's size: the largest whole factor of the area that the output holds.
void SizeWindow() {
  int width = 0;
  int height = 0;
  if (!OutputUnits(width, height)) return;
  const int scale = std::clamp(
      std::min(width / machine::kScreenWidth, height / machine::kAreaHeight), 1, kMaxScale);
  toplevel.windowWidth = machine::kScreenWidth * scale;
  toplevel.windowHeight = machine::kAreaHeight * scale;
}

// Full screen, or not, asked of the toplevel, whichever made it.
void AskFullScreen(bool full) {
  Toplevel& t = toplevel;
  if (t.frame.IsOpen()) {
    t.frame.SetFullScreen(full);
  } else if (full) {
    xdg_toplevel_set_fullscreen(t.role, nullptr);
  } else {
    xdg_toplevel_unset_fullscreen(t.role);
  }
}

void FollowAsked(bool full) {
  FullScreenAsked& asked = toplevel.asked;
  if (!asked.pending) return;
  if (full == asked.full || asked.again) {
    asked.pending = false;
    return;
  }
  asked.again = true;
  AskFullScreen(asked.full);
}

// The shell's toplevel, decorated by the compositor, else framed by libdecor.
bool MakeRole(bool fullScreen) {
  Toplevel& t = toplevel;
  t.asked = {.pending = fullScreen, .full = fullScreen};
  if (t.decorations == nullptr) {
    return t.frame.Open(t.display, t.surface, kTitle, kApplicationId, fullScreen);
  }
  t.shellSurface = xdg_wm_base_get_xdg_surface(t.shell, t.surface);
  xdg_surface_add_listener(t.shellSurface, &kSurface, nullptr);
  t.role = xdg_surface_get_toplevel(t.shellSurface);
  xdg_toplevel_add_listener(t.role, &kRole, nullptr);
  xdg_toplevel_set_title(t.role, kTitle);
  xdg_toplevel_set_app_id(t.role, kApplicationId);
  t.decoration = zxdg_decoration_manager_v1_get_toplevel_decoration(t.decorations, t.role);
  zxdg_toplevel_decoration_v1_set_mode(t.decoration, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
  if (fullScreen) xdg_toplevel_set_fullscreen(t.role, nullptr);
  wl_surface_commit(t.surface);
  return true;
}

bool WatchDescriptors() {
  Toplevel& t = toplevel;
  t.waits = epoll_create1(EPOLL_CLOEXEC);
  if (t.waits < 0) return false;
  for (const int descriptor : {wl_display_get_fd(t.display), KeyRepeatDescriptor()}) {
    epoll_event wait{.events = EPOLLIN, .data = {.fd = descriptor}};
    if (descriptor >= 0 && epoll_ctl(t.waits, EPOLL_CTL_ADD, descriptor, &wait) != 0) return false;
  }
  return true;
}

// The first configure, which the surface must have before it shows anything.
bool AwaitConfigure() {
  while (!toplevel.configured) {
    if (wl_display_dispatch(toplevel.display) < 0) return false;
  }
  return true;
}

// The connection lost: the compositor is gone, and the session ends as at a close.
void Lost() {
  PushEvent(SDL_Event{.type = SDL_QUIT});
}

}  // namespace

// Where SDL would take Wayland: asked for by name (the kiosk names it), or with no X
// server beside.
bool WantsOwnToplevel() {
  if (SDL_getenv(kForceSdlVariable) != nullptr || SDL_getenv("WAYLAND_DISPLAY") == nullptr) {
    return false;
  }
  const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (driver != nullptr) return std::string_view(driver) == "wayland";
  return SDL_getenv("DISPLAY") == nullptr;
}

bool OpenToplevel(bool fullScreen) {
  Toplevel& t = toplevel;
  t.display = wl_display_connect(nullptr);
  if (t.display == nullptr) return false;
  t.registry = wl_display_get_registry(t.display);
  wl_registry_add_listener(t.registry, &kRegistry, nullptr);
  wl_display_roundtrip(t.display);
  if (t.compositor == nullptr || t.shell == nullptr || !t.hasShm) {
    CloseToplevel();
    return false;
  }
  FollowSelections(BoundSeat());
  t.surface = wl_compositor_create_surface(t.compositor);
  // The outputs, bound by the compositor's scaling, tell their sizes by the next round;
  // the window's size is known before the shell's first configure asks for it.
  if (!OpenCompositorScaling(t.display, t.surface)) {
    CloseToplevel();
    return false;
  }
  wl_display_roundtrip(t.display);
  CompositorRescaled();
  SizeWindow();
  if (!MakeRole(fullScreen)) {
    CloseToplevel();
    return false;
  }
  if (!AwaitConfigure() || !WatchDescriptors()) {
    SDL_SetError("the compositor did not configure the window");
    CloseToplevel();
    return false;
  }
  return true;
}

ConfiguredSize ToplevelConfigured(int width, int height, bool fullScreen) {
  Toplevel& t = toplevel;
  t.fullScreen = fullScreen;
  FollowAsked(fullScreen);
  t.width = width > 0 ? width : t.windowWidth;
  t.height = height > 0 ? height : t.windowHeight;
  t.configured = true;
  SDL_Event event{.type = SDL_WINDOWEVENT};
  event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  event.window.data1 = t.width;
  event.window.data2 = t.height;
  PushEvent(event);
  return {t.width, t.height};
}

bool ToplevelOpen() {
  return toplevel.configured;
}

void CloseToplevel() {
  Toplevel& t = toplevel;
  if (t.display == nullptr) return;
  CloseCompositorScaling();
  CloseSelections();
  CloseSeat();
  if (t.waits >= 0) ::close(t.waits);
  t.frame.Close();
  if (t.decoration != nullptr) zxdg_toplevel_decoration_v1_destroy(t.decoration);
  if (t.role != nullptr) xdg_toplevel_destroy(t.role);
  if (t.shellSurface != nullptr) xdg_surface_destroy(t.shellSurface);
  if (t.surface != nullptr) wl_surface_destroy(t.surface);
  if (t.decorations != nullptr) zxdg_decoration_manager_v1_destroy(t.decorations);
  if (t.shell != nullptr) xdg_wm_base_destroy(t.shell);
  if (t.compositor != nullptr) wl_compositor_destroy(t.compositor);
  wl_registry_destroy(t.registry);
  wl_display_disconnect(t.display);
  t = {};
}

wl_surface* ToplevelSurface() {
  return toplevel.surface;
}

void ToplevelSize(int& width, int& height) {
  width = toplevel.width;
  height = toplevel.height;
}

bool ToplevelFullScreen() {
  return toplevel.fullScreen;
}

void SetToplevelFullScreen(bool full) {
  Toplevel& t = toplevel;
  t.asked = {.pending = true, .full = full};
  AskFullScreen(full);
  wl_display_flush(t.display);
}

void SetToplevelTitle(const char* title) {
  Toplevel& t = toplevel;
  if (t.frame.IsOpen()) {
    t.frame.SetTitle(title);
  } else {
    xdg_toplevel_set_title(t.role, title);
  }
  wl_display_flush(t.display);
}

bool ActivateToplevel(const std::string& token) {
  return ActivateOnWayland(toplevel.display, toplevel.surface, token);
}

std::string ToplevelLaunchToken() {
  return LaunchTokenOnWayland(toplevel.display, toplevel.surface);
}

int ToplevelDescriptor() {
  return toplevel.waits;
}

bool ToplevelHasEvents() {
  if (wl_display_dispatch_pending(toplevel.display) < 0) Lost();
  wl_display_flush(toplevel.display);
  return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

void PumpToplevel() {
  wl_display* display = toplevel.display;
  while (wl_display_prepare_read(display) != 0) {
    if (wl_display_dispatch_pending(display) < 0) return Lost();
  }
  // A connection hung up reads as an error.
  pollfd connection{wl_display_get_fd(display), POLLIN, 0};
  if (::poll(&connection, 1, 0) > 0) {
    if (wl_display_read_events(display) < 0) return Lost();
  } else {
    wl_display_cancel_read(display);
  }
  if (wl_display_dispatch_pending(display) < 0) return Lost();
  RepeatKeys();
  wl_display_flush(display);
}

}  // namespace sdl
