// SPDX-License-Identifier: GPL-2.0-or-later
// A window on Wayland asks the compositor for the focus with a token (xdg_activation_v1):
// the one a launcher handed the program it started, which shows the user's hand, or else
// one of the window's own, which a compositor may take as a plea for attention only.
#include <SDL.h>
#include <SDL_syswm.h>
#include <wayland-client.h>

#include <cstring>
#include <string>

#include "sdl/window.h"
#include "sdl/xdg-activation-v1-client-protocol.h"

namespace sdl {

namespace {

void Announced(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  if (std::strcmp(interface, xdg_activation_v1_interface.name) != 0) return;
  *static_cast<xdg_activation_v1**>(data) = static_cast<xdg_activation_v1*>(
      wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
}
void Withdrawn(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry{Announced, Withdrawn};

void Given(void* data, xdg_activation_token_v1*, const char* token) {
  *static_cast<std::string*>(data) = token;
}
const xdg_activation_token_v1_listener kGiven{Given};

// The objects of the request, on a queue of their own, so that SDL's dispatch never runs
// their handlers.
struct Asking {
  wl_display* display = nullptr;
  wl_event_queue* queue = nullptr;
  wl_display* wrapped = nullptr;
  wl_registry* registry = nullptr;
  xdg_activation_v1* activation = nullptr;
};

// A token for the window's surface; empty when the compositor gives none.
std::string OwnToken(Asking& asking, wl_surface* surface) {
  std::string token;
  xdg_activation_token_v1* request = xdg_activation_v1_get_activation_token(asking.activation);
  xdg_activation_token_v1_add_listener(request, &kGiven, &token);
  xdg_activation_token_v1_set_surface(request, surface);
  xdg_activation_token_v1_commit(request);
  wl_display_roundtrip_queue(asking.display, asking.queue);
  xdg_activation_token_v1_destroy(request);
  return token;
}

// The compositor's activation for the window's surface, on a queue of its own, from
// its making to its end; no activation where the window is no Wayland window or the
// compositor offers none.
class Activation {
 public:
  Activation(wl_display* display, wl_surface* surface) : surface_(surface) {
    if (display == nullptr) return;
    asking_.display = display;
    asking_.queue = wl_display_create_queue(asking_.display);
    asking_.wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(asking_.display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(asking_.wrapped), asking_.queue);
    asking_.registry = wl_display_get_registry(asking_.wrapped);
    wl_registry_add_listener(asking_.registry, &kRegistry, &asking_.activation);
    wl_display_roundtrip_queue(asking_.display, asking_.queue);
  }
  ~Activation() {
    if (asking_.display == nullptr) return;
    if (asking_.activation != nullptr) xdg_activation_v1_destroy(asking_.activation);
    wl_registry_destroy(asking_.registry);
    wl_proxy_wrapper_destroy(asking_.wrapped);
    wl_display_flush(asking_.display);
    wl_event_queue_destroy(asking_.queue);
  }
  Activation(const Activation&) = delete;
  Activation& operator=(const Activation&) = delete;

  bool Offered() const { return asking_.activation != nullptr; }
  std::string Token() { return OwnToken(asking_, surface_); }
  void Activate(const std::string& token) {
    xdg_activation_v1_activate(asking_.activation, token.c_str(), surface_);
  }

 private:
  Asking asking_;
  wl_surface* surface_ = nullptr;
};

// SDL's window's display and surface; none where it is no Wayland window.
void OnWayland(SDL_Window* window, wl_display*& display, wl_surface*& surface) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_WAYLAND) {
    return;
  }
  display = info.info.wl.display;
  surface = info.info.wl.surface;
}

}  // namespace

bool ActivateOnWayland(wl_display* display, wl_surface* surface, const std::string& given) {
  Activation activation(display, surface);
  if (!activation.Offered()) return false;
  const std::string token = given.empty() ? activation.Token() : given;
  if (!token.empty()) activation.Activate(token);
  return true;
}

bool ActivateOnWayland(SDL_Window* window, const std::string& given) {
  wl_display* display = nullptr;
  wl_surface* surface = nullptr;
  OnWayland(window, display, surface);
  return ActivateOnWayland(display, surface, given);
}

std::string LaunchTokenOnWayland(wl_display* display, wl_surface* surface) {
  Activation activation(display, surface);
  return activation.Offered() ? activation.Token() : std::string();
}

std::string LaunchTokenOnWayland(SDL_Window* window) {
  wl_display* display = nullptr;
  wl_surface* surface = nullptr;
  OnWayland(window, display, surface);
  return LaunchTokenOnWayland(display, surface);
}

}  // namespace sdl
