// SPDX-License-Identifier: GPL-2.0-or-later
// A book's graphical program for the kiosk test: a toplevel window of one colour, at the
// size the compositor asks for, shown for a while; then it ends.
//
//   solid_colour RRGGBB SECONDS
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "xdg-shell-client-protocol.h"

namespace {

// The size drawn until the compositor names one.
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;

struct Client {
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  xdg_wm_base* shell = nullptr;
  wl_surface* surface = nullptr;
  uint32_t colour = 0;
  int width = 0;  // asked for by the compositor; 0 for the client's choice
  int height = 0;
  bool closed = false;
};
Client client;

void Announced(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
    client.compositor =
        static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 1));
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
    client.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
    client.shell =
        static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
  }
}
void Withdrawn(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry{Announced, Withdrawn};

void Pinged(void*, xdg_wm_base* shell, uint32_t serial) {
  xdg_wm_base_pong(shell, serial);
}
const xdg_wm_base_listener kShell{Pinged};

void ToplevelConfigured(void*, xdg_toplevel*, int32_t width, int32_t height, wl_array*) {
  client.width = width;
  client.height = height;
}
void ToplevelClosed(void*, xdg_toplevel*) {
  client.closed = true;
}
// Bound at version 1, which sends neither bounds nor capabilities.
const xdg_toplevel_listener kToplevel{ToplevelConfigured, ToplevelClosed, nullptr, nullptr};

void Released(void*, wl_buffer* buffer) {
  wl_buffer_destroy(buffer);
}
const wl_buffer_listener kReleased{Released};

// A buffer of the colour at the asked size, attached and committed.
bool Draw() {
  const int width = client.width > 0 ? client.width : kDefaultWidth;
  const int height = client.height > 0 ? client.height : kDefaultHeight;
  const int stride = width * 4;
  const size_t bytes = static_cast<size_t>(stride) * height;
  const int fd = ::memfd_create("solid-colour", MFD_CLOEXEC);
  if (fd < 0) return false;
  void* mapped = MAP_FAILED;
  if (::ftruncate(fd, static_cast<off_t>(bytes)) == 0) {
    mapped = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  }
  if (mapped == MAP_FAILED) {
    ::close(fd);
    return false;
  }
  auto* pixels = static_cast<uint32_t*>(mapped);
  for (size_t i = 0; i < bytes / 4; ++i) pixels[i] = 0xFF000000 | client.colour;
  ::munmap(mapped, bytes);
  wl_shm_pool* pool = wl_shm_create_pool(client.shm, fd, static_cast<int32_t>(bytes));
  wl_buffer* buffer =
      wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
  wl_shm_pool_destroy(pool);
  ::close(fd);
  wl_buffer_add_listener(buffer, &kReleased, nullptr);
  wl_surface_attach(client.surface, buffer, 0, 0);
  wl_surface_damage(client.surface, 0, 0, width, height);
  wl_surface_commit(client.surface);
  return true;
}

void SurfaceConfigured(void*, xdg_surface* surface, uint32_t serial) {
  xdg_surface_ack_configure(surface, serial);
  if (!Draw()) client.closed = true;
}
const xdg_surface_listener kSurface{SurfaceConfigured};

// Dispatches the display's events until the time is up or the window is closed.
void RunFor(wl_display* display, std::chrono::steady_clock::time_point end) {
  while (!client.closed) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    wl_display_flush(display);
    pollfd ready{wl_display_get_fd(display), POLLIN, 0};
    if (::poll(&ready, 1, static_cast<int>(left.count())) > 0 &&
        wl_display_dispatch(display) == -1) {
      return;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: solid_colour RRGGBB SECONDS\n");
    return 2;
  }
  client.colour = static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 16)) & 0xFFFFFF;
  const double seconds = std::strtod(argv[2], nullptr);
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "solid_colour: no Wayland display\n");
    return 1;
  }
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistry, nullptr);
  wl_display_roundtrip(display);
  if (client.compositor == nullptr || client.shm == nullptr || client.shell == nullptr) {
    std::fprintf(stderr, "solid_colour: the compositor offers no xdg_wm_base or wl_shm\n");
    return 1;
  }
  xdg_wm_base_add_listener(client.shell, &kShell, nullptr);
  client.surface = wl_compositor_create_surface(client.compositor);
  xdg_surface* surface = xdg_wm_base_get_xdg_surface(client.shell, client.surface);
  xdg_surface_add_listener(surface, &kSurface, nullptr);
  xdg_toplevel* toplevel = xdg_surface_get_toplevel(surface);
  xdg_toplevel_add_listener(toplevel, &kToplevel, nullptr);
  xdg_toplevel_set_title(toplevel, "solid_colour");
  wl_surface_commit(client.surface);
  RunFor(display, std::chrono::steady_clock::now() +
                      std::chrono::milliseconds(static_cast<long>(seconds * 1000)));
  xdg_toplevel_destroy(toplevel);
  xdg_surface_destroy(surface);
  wl_surface_destroy(client.surface);
  wl_display_disconnect(display);
  return 0;
}
