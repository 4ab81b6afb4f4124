// SPDX-License-Identifier: GPL-2.0-or-later
// The picture on Wayland, where SDL gives a window no surface of its own without OpenGL:
// the program scales the picture by the area's whole factor into shared-memory buffers
// (wl_shm) on a subsurface of SDL's window, and the window's own surface is one black
// pixel that the compositor stretches over the window (wp_viewporter) for the bars. An
// area of no whole factor gets the picture at the next whole factor up, which the
// compositor brings down to the area's size, smoothing only the edges between pixels.
// A compositor without wp_viewporter (cage) gets buffers of the window's size on the
// window's own surface, the bars black and the area at its own size, each pixel the
// picture pixel under its middle.
//
// All of it is drawn in the pixels of the outputs the window shows on: on an output
// scaled by 2 (or 1.5), the area is as many of the output's pixels as it would be
// unscaled, not a buffer of the window's units that the compositor blurs up.
//
// The objects live on an event queue of their own, so that SDL's dispatch of the
// window's events never runs their handlers, and theirs never takes SDL's events.
#include <SDL.h>
#include <SDL_syswm.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "present/area.h"
#include "present/render.h"
#include "sdl/viewporter-client-protocol.h"
#include "sdl/wayland/outputscale.h"
#include "sdl/window.h"
#include "video/screen.h"

namespace sdl {

namespace {

// Two buffers: one the compositor may still read while the program fills the other.
constexpr int kBuffers = 2;

struct Buffer {
  wl_buffer* buffer = nullptr;
  uint32_t* pixels = nullptr;
  size_t bytes = 0;
  int width = 0;
  int height = 0;
  bool busy = false;  // attached, not yet released by the compositor
  // The picture's rows shown since this buffer was last filled, to fill before it shows.
  machine::RowBands stale;
  bool wholeStale = true;
};

struct Compositor {
  wl_display* display = nullptr;
  wl_event_queue* queue = nullptr;
  wl_display* wrapped = nullptr;  // the display, its new objects on the queue
  wl_registry* registry = nullptr;
  wl_compositor* compositor = nullptr;
  wl_subcompositor* subcompositor = nullptr;
  wl_shm* shm = nullptr;
  wp_viewporter* viewporter = nullptr;
  wl_surface* window = nullptr;  // SDL's, or the program's own toplevel's
  wp_viewport* windowViewport = nullptr;
  Buffer black;
  wl_surface* area = nullptr;
  wl_subsurface* areaSubsurface = nullptr;
  wp_viewport* areaViewport = nullptr;
  Buffer buffers[kBuffers];
  // Where the area was last placed and how large, and the window's size, in the
  // outputs' pixels, so many of them to a unit of the window's.
  AreaPlacement at{};
  int width = 0;
  int height = 0;
  double scale = 1;
};
Compositor compositor;

void Released(void* data, wl_buffer*) {
  static_cast<Buffer*>(data)->busy = false;
}
const wl_buffer_listener kReleased{Released};

void Announced(void*, wl_registry* registry, uint32_t name, const char* interface,
               uint32_t version) {
  auto bind = [&](const wl_interface& wanted, uint32_t highest) {
    return wl_registry_bind(registry, name, &wanted, std::min(version, highest));
  };
  if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
    compositor.compositor = static_cast<wl_compositor*>(bind(wl_compositor_interface, 4));
  } else if (std::strcmp(interface, wl_subcompositor_interface.name) == 0) {
    compositor.subcompositor = static_cast<wl_subcompositor*>(bind(wl_subcompositor_interface, 1));
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
    compositor.shm = static_cast<wl_shm*>(bind(wl_shm_interface, 1));
  } else if (std::strcmp(interface, wp_viewporter_interface.name) == 0) {
    compositor.viewporter = static_cast<wp_viewporter*>(bind(wp_viewporter_interface, 1));
  } else {
    BindOutputGlobal(registry, name, interface, version);
  }
}
void Withdrawn(void*, wl_registry*, uint32_t name) {
  WithdrawOutputGlobal(name);
}
const wl_registry_listener kRegistry{Announced, Withdrawn};

void FreeBuffer(Buffer& buffer) {
  if (buffer.buffer != nullptr) wl_buffer_destroy(buffer.buffer);
  if (buffer.pixels != nullptr) ::munmap(buffer.pixels, buffer.bytes);
  buffer = {};
}

// A buffer of that size in a memory file of its own; the picture's pixels are XRGB.
bool MakeBuffer(Buffer& buffer, int width, int height) {
  FreeBuffer(buffer);
  const int stride = width * static_cast<int>(sizeof(uint32_t));
  const size_t bytes = static_cast<size_t>(stride) * height;
  const int fd = ::memfd_create("tomerack-picture", MFD_CLOEXEC);
  if (fd < 0) return false;
  void* pixels = MAP_FAILED;
  if (::ftruncate(fd, static_cast<off_t>(bytes)) == 0) {
    pixels = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  }
  if (pixels == MAP_FAILED) {
    ::close(fd);
    return false;
  }
  wl_shm_pool* pool = wl_shm_create_pool(compositor.shm, fd, static_cast<int32_t>(bytes));
  buffer.buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
  wl_shm_pool_destroy(pool);
  ::close(fd);
  buffer.pixels = static_cast<uint32_t*>(pixels);
  buffer.bytes = bytes;
  buffer.width = width;
  buffer.height = height;
  wl_buffer_add_listener(buffer.buffer, &kReleased, &buffer);
  return true;
}

// Where in a buffer the picture goes, and how large.
struct Rect {
  int x;
  int y;
  int width;
  int height;
};

// The picture's rows into the rectangle of the buffer, each pixel the picture pixel
// under its middle; what lies outside the buffer is left out.
void ScaleRows(const machine::Picture& picture, Buffer& buffer, machine::RowBand rows,
               const Rect& into) {
  const int top = rows.first * into.height / picture.height;
  const int bottom = ((rows.last + 1) * into.height + picture.height - 1) / picture.height;
  const int left = std::max(0, -into.x);
  const int right = std::min(into.width, buffer.width - into.x);
  std::vector<int> columns(static_cast<size_t>(into.width));
  for (int x = 0; x < into.width; ++x) {
    columns[static_cast<size_t>(x)] = (2 * x + 1) * picture.width / (2 * into.width);
  }
  for (int y = std::max(top, -into.y); y < std::min(bottom, buffer.height - into.y); ++y) {
    const int from = (2 * y + 1) * picture.height / (2 * into.height);
    const uint32_t* source = &picture.pixels[static_cast<size_t>(from) * picture.width];
    uint32_t* target = &buffer.pixels[static_cast<size_t>(into.y + y) * buffer.width + into.x];
    for (int x = left; x < right; ++x) target[x] = source[columns[static_cast<size_t>(x)]];
  }
}

// A length of the outputs' pixels in the window's units.
int Units(int pixels, double scale = compositor.scale) {
  return static_cast<int>(std::lround(pixels / scale));
}

// The window in the outputs' pixels: so many to a unit, its size, and the area in it.
struct Layout {
  double scale;
  int width;
  int height;
  AreaPlacement at;
};

// Without a viewport, the window's buffer can only be scaled by a whole factor.
Layout LayoutOf(machine::Scaling scaling, int width, int height) {
  Layout layout{};
  layout.scale = compositor.viewporter == nullptr ? WholeOutputScale() : OutputScale();
  layout.width = static_cast<int>(std::lround(width * layout.scale));
  layout.height = static_cast<int>(std::lround(height * layout.scale));
  layout.at = machine::AreaIn(layout.width, layout.height, scaling);
  return layout;
}

// SDL's surface may be of a version before damage in buffer coordinates: its damage is
// in its units, which its buffer scale (a whole one) divides the buffer's pixels by.
void DamageRect(wl_surface* surface, const Rect& rect) {
  if (surface == compositor.window) {
    const int scale = static_cast<int>(compositor.scale);
    const int right = (rect.x + rect.width + scale - 1) / scale;
    const int bottom = (rect.y + rect.height + scale - 1) / scale;
    wl_surface_damage(surface, rect.x / scale, rect.y / scale, right - rect.x / scale,
                      bottom - rect.y / scale);
  } else {
    wl_surface_damage_buffer(surface, rect.x, rect.y, rect.width, rect.height);
  }
}

// The buffer's rows that show the picture's rows, and the one beside them either way,
// which the compositor's smoothing may mix them into.
void Damage(const machine::Picture& picture, wl_surface* surface, const Rect& into,
            machine::RowBand rows) {
  const int top = std::max(rows.first * into.height / picture.height - 1, 0);
  const int bottom = ((rows.last + 1) * into.height + picture.height - 1) / picture.height + 1;
  DamageRect(surface, {into.x, into.y + top, into.width, bottom - top});
}

// A free buffer of the size; else, once a round trip has brought the compositor's
// releases, a free one made anew at the size. A compositor that has read a buffer gives it
// back at once, and one buffer does; the second is made only while it holds the first.
Buffer* FreeBufferOfSize(int width, int height) {
  wl_display_dispatch_queue_pending(compositor.display, compositor.queue);
  for (int pass = 0; pass < 2; ++pass) {
    Buffer* free = nullptr;
    for (Buffer& buffer : compositor.buffers) {
      if (buffer.busy) continue;
      if (buffer.width == width && buffer.height == height) return &buffer;
      if (free == nullptr) free = &buffer;
    }
    if (pass == 1 && free != nullptr) return MakeBuffer(*free, width, height) ? free : nullptr;
    wl_display_roundtrip_queue(compositor.display, compositor.queue);
  }
  return nullptr;
}

// The window's own surface: the black pixel over the whole window (of that size in its
// units), and the area's place.
void PlaceArea(const AreaPlacement& at, int width, int height) {
  Buffer& black = compositor.black;
  if (black.buffer == nullptr) {
    if (!MakeBuffer(black, 1, 1)) return;
    black.pixels[0] = 0xFF000000;
    wl_surface_attach(compositor.window, black.buffer, 0, 0);
  }
  wp_viewport_set_destination(compositor.windowViewport, width, height);
  wl_surface_damage(compositor.window, 0, 0, width, height);
  wl_subsurface_set_position(compositor.areaSubsurface, Units(at.x), Units(at.y));
  wl_surface_commit(compositor.window);
}

}  // namespace

bool OpenCompositorScaling(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_WAYLAND) {
    return false;
  }
  return OpenCompositorScaling(info.info.wl.display, info.info.wl.surface);
}

bool OpenCompositorScaling(wl_display* display, wl_surface* window) {
  Compositor& c = compositor;
  c.display = display;
  c.window = window;
  c.queue = wl_display_create_queue(c.display);
  c.wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(c.display));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(c.wrapped), c.queue);
  c.registry = wl_display_get_registry(c.wrapped);
  wl_registry_add_listener(c.registry, &kRegistry, nullptr);
  wl_display_roundtrip_queue(c.display, c.queue);
  if (c.compositor == nullptr || c.subcompositor == nullptr || c.shm == nullptr) {
    SDL_SetError("the compositor offers no %s",
                 c.shm == nullptr ? "shared-memory buffers (wl_shm)" : "subsurfaces");
    // What is bound so far, outputs too, goes with Close(), after SDL's window.
    return false;
  }
  c.area = wl_compositor_create_surface(c.compositor);
  FollowOutputsOf(c.area);
  c.areaSubsurface = wl_subcompositor_get_subsurface(c.subcompositor, c.area, c.window);
  wl_subsurface_set_desync(c.areaSubsurface);
  if (c.viewporter != nullptr) {
    c.windowViewport = wp_viewporter_get_viewport(c.viewporter, c.window);
    c.areaViewport = wp_viewporter_get_viewport(c.viewporter, c.area);
  }
  // The pointer's events come for SDL's surface, under the area as well.
  wl_region* none = wl_compositor_create_region(c.compositor);
  wl_surface_set_input_region(c.area, none);
  wl_region_destroy(none);
  wl_display_flush(c.display);
  return true;
}

bool CompositorScales() {
  return compositor.area != nullptr;
}

void CloseCompositorScaling() {
  Compositor& c = compositor;
  if (c.display == nullptr) return;
  for (Buffer& buffer : c.buffers) FreeBuffer(buffer);
  FreeBuffer(c.black);
  if (c.areaViewport != nullptr) wp_viewport_destroy(c.areaViewport);
  if (c.areaSubsurface != nullptr) wl_subsurface_destroy(c.areaSubsurface);
  if (c.area != nullptr) wl_surface_destroy(c.area);
  if (c.windowViewport != nullptr) wp_viewport_destroy(c.windowViewport);
  if (c.viewporter != nullptr) wp_viewporter_destroy(c.viewporter);
  if (c.shm != nullptr) wl_shm_destroy(c.shm);
  if (c.subcompositor != nullptr) wl_subcompositor_destroy(c.subcompositor);
  if (c.compositor != nullptr) wl_compositor_destroy(c.compositor);
  CloseOutputs();
  wl_registry_destroy(c.registry);
  wl_proxy_wrapper_destroy(c.wrapped);
  wl_display_flush(c.display);
  wl_event_queue_destroy(c.queue);
  c = {};
}

void CompositorFullScreenSize(int& width, int& height) {
  OutputUnits(width, height);
}

bool CompositorRescaled() {
  wl_display_dispatch_queue_pending(compositor.display, compositor.queue);
  return OutputsChanged();
}

AreaPlacement CompositorArea(machine::Scaling scaling, int width, int height) {
  const Layout layout = LayoutOf(scaling, width, height);
  const AreaPlacement& at = layout.at;
  return {Units(at.x, layout.scale), Units(at.y, layout.scale), Units(at.width, layout.scale),
          Units(at.height, layout.scale)};
}

void CompositorShowRows(const machine::Picture& picture, const machine::RowBands& sent, bool whole,
                        machine::Scaling scaling, int windowWidth, int windowHeight) {
  Compositor& c = compositor;
  const bool onWindow = c.viewporter == nullptr;
  const auto [scale, width, height, at] = LayoutOf(scaling, windowWidth, windowHeight);
  wl_surface* surface = onWindow ? c.window : c.area;
  Rect into{onWindow ? at.x : 0, onWindow ? at.y : 0, at.width, at.height};
  if (!onWindow && at.WholeFactor() == 0) {
    into.width = picture.width * static_cast<int>(std::ceil(double(at.width) / picture.width));
    into.height = picture.height * static_cast<int>(std::ceil(double(at.height) / picture.height));
  }
  const bool placed = at.x == c.at.x && at.y == c.at.y && at.width == c.at.width &&
                      at.height == c.at.height && width == c.width && height == c.height &&
                      scale == c.scale;
  // Nothing changed: a commit would only have the compositor read the picture again.
  if (placed && !whole && sent.empty()) return;
  Buffer* buffer = FreeBufferOfSize(onWindow ? width : into.width, onWindow ? height : into.height);
  // The compositor holds both (a window whose new size it awaits keeps what it showed):
  // the window takes its size at once, and the picture goes whole with the next present,
  // once a release has come in.
  if (buffer == nullptr) {
    if (!onWindow) PlaceArea(c.at, windowWidth, windowHeight);
    return Invalidate();
  }
  c.scale = scale;
  if (whole || buffer->wholeStale) {
    if (onWindow) std::fill_n(buffer->pixels, buffer->bytes / sizeof(uint32_t), 0xFF000000);
    ScaleRows(picture, *buffer, {0, picture.height - 1}, into);
    DamageRect(surface, {0, 0, buffer->width, buffer->height});
  } else {
    for (const machine::RowBands* bands :
         std::initializer_list<const machine::RowBands*>{&buffer->stale, &sent}) {
      for (const machine::RowBand& rows : *bands) {
        ScaleRows(picture, *buffer, rows, into);
        Damage(picture, surface, into, rows);
      }
    }
  }
  buffer->stale.clear();
  buffer->wholeStale = false;
  for (Buffer& other : c.buffers) {
    if (&other == buffer) continue;
    other.wholeStale = other.wholeStale || whole;
    other.stale.insert(other.stale.end(), sent.begin(), sent.end());
  }
  wl_surface_attach(surface, buffer->buffer, 0, 0);
  if (onWindow) wl_surface_set_buffer_scale(surface, static_cast<int>(scale));
  if (c.areaViewport != nullptr) {
    wp_viewport_set_destination(c.areaViewport, Units(at.width), Units(at.height));
  }
  buffer->busy = true;
  wl_surface_commit(surface);
  if (!onWindow && (!placed || whole)) PlaceArea(at, windowWidth, windowHeight);
  c.at = at;
  c.width = width;
  c.height = height;
  wl_display_flush(c.display);
}

}  // namespace sdl
