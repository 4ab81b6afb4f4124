// SPDX-License-Identifier: GPL-2.0-or-later
// The picture on Wayland, where SDL gives a window no surface of its own without OpenGL:
// the program scales the picture by the area's whole factor into shared-memory buffers
// (wl_shm) on subsurfaces of SDL's window, and the window's own surface is one black
// pixel that the compositor stretches over the window (wp_viewporter) for the bars. An
// area of no whole factor gets the picture at the next whole factor up, which the
// compositor brings down to the area's size, smoothing only the edges between pixels.
// A compositor without wp_viewporter (cage) gets buffers of the window's size on the
// window's own surface, the bars black and the area at its own size, each pixel the
// picture pixel under its middle.
//
// The area is cut into horizontal bands, each a subsurface with buffers of its own size
// (bandbuffers.cpp): a change redraws only the bands it falls in. A compositor that keeps
// a buffer until the next one comes (sway's pixman renderer) then holds a band's old
// buffer, not the whole picture's, and the program needs a band or two more than the
// picture instead of a second picture. An area of no whole factor is one band, which the
// compositor smooths as one.
//
// All of it is drawn in the pixels of the outputs the window shows on: on an output
// scaled by 2 (or 1.5), the area is as many of the output's pixels as it would be
// unscaled, not a buffer of the window's units that the compositor blurs up.
//
// The objects live on an event queue of their own, so that SDL's dispatch of the
// window's events never runs their handlers, and theirs never takes SDL's events.
#include <SDL.h>
#include <SDL_syswm.h>
#include <wayland-client.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "present/area.h"
#include "present/render.h"
#include "sdl/viewporter-client-protocol.h"
#include "sdl/wayland/bandbuffers.h"
#include "sdl/wayland/outputscale.h"
#include "sdl/window.h"
#include "video/screen.h"

namespace sdl {

namespace {

// A band of the area: a subsurface of the window, the compositor's scaling of it, and
// whether it shows an older picture than the latest present's, to be drawn whole.
struct Band {
  wl_surface* surface = nullptr;
  wl_subsurface* subsurface = nullptr;
  wp_viewport* viewport = nullptr;
  bool behind = false;
};

// Where in a buffer the picture goes, and how large.
struct Rect {
  int x;
  int y;
  int width;
  int height;
};

// The window in the outputs' pixels: so many to a unit, its size, the area in it, where
// the buffers scale the picture to (the window's own buffer: the area; the bands': the
// area, or larger by the next whole factor), and the rows a band holds.
struct Layout {
  bool onWindow;
  double scale;
  int width;
  int height;
  AreaPlacement at;
  Rect into;
  int bandRows;
  // The buffers' rows, all bands together; the window's own buffer is one band.
  int Rows() const { return onWindow ? height : into.height; }
  int Bands() const { return onWindow ? 1 : (into.height + bandRows - 1) / bandRows; }
};

struct Compositor {
  wl_display* display = nullptr;
  wl_event_queue* queue = nullptr;
  wl_display* wrapped = nullptr;  // the display, its new objects on the queue
  wl_registry* registry = nullptr;
  wl_compositor* compositor = nullptr;
  wl_subcompositor* subcompositor = nullptr;
  wp_viewporter* viewporter = nullptr;
  wl_surface* window = nullptr;  // SDL's, or the program's own toplevel's
  wp_viewport* windowViewport = nullptr;
  BandBuffer black;
  Band bands[kMostBands];
  BandBuffers buffers;
  // The layout last shown; its scale is the one the window's units are counted in.
  Layout shown{false, 1, 0, 0, {}, {}, 1};
  // The latest present left bands behind.
  bool resuming = false;
};
Compositor compositor;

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
    compositor.buffers.shm = static_cast<wl_shm*>(bind(wl_shm_interface, 1));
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

// The rows of `into` that show the picture's rows, from top to before bottom.
struct IntoRows {
  int top;
  int bottom;
};
IntoRows RowsOf(const machine::Picture& picture, const Rect& into, machine::RowBand rows) {
  return {rows.first * into.height / picture.height,
          ((rows.last + 1) * into.height + picture.height - 1) / picture.height};
}

// The picture's rows into the rectangle of the buffer, each pixel the picture pixel
// under its middle; what lies outside the buffer is left out.
void ScaleRows(const machine::Picture& picture, BandBuffer& buffer, machine::RowBand rows,
               const Rect& into) {
  const auto [top, bottom] = RowsOf(picture, into, rows);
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
int Units(int pixels, double scale) {
  return static_cast<int>(std::lround(pixels / scale));
}

// Whether the pixels make a whole number of the window's units, so that what is placed
// there in units lands on the outputs' pixels exactly.
bool WholeUnits(int pixels, double scale) {
  constexpr double kTolerance = 1e-6;
  const double units = pixels / scale;
  return std::abs(units - std::round(units)) < kTolerance;
}

// The rows a band holds: as many of the area's rows as the most bands leave each, in
// whole units, so that the bands meet edge to edge in the outputs' pixels; else the
// whole area in one band, as where the compositor smooths it or it is the window's own.
int BandRows(const Layout& layout) {
  const AreaPlacement& at = layout.at;
  const int factor = at.WholeFactor();
  const bool exact = WholeUnits(at.x, layout.scale) && WholeUnits(at.y, layout.scale) &&
                     WholeUnits(at.height, layout.scale);
  if (compositor.viewporter == nullptr || factor == 0 || !exact) return layout.into.height;
  constexpr int kLeastRows = (machine::kAreaHeight + kMostBands - 1) / kMostBands;
  for (int rows = factor * kLeastRows; rows < at.height; rows += factor) {
    if (WholeUnits(rows, layout.scale)) return rows;
  }
  return layout.into.height;
}

// Without a viewport, the window's buffer can only be scaled by a whole factor.
Layout LayoutOf(const machine::Picture& picture, machine::Scaling scaling, int width, int height) {
  Layout layout{};
  const bool onWindow = layout.onWindow = compositor.viewporter == nullptr;
  layout.scale = onWindow ? WholeOutputScale() : OutputScale();
  layout.width = static_cast<int>(std::lround(width * layout.scale));
  layout.height = static_cast<int>(std::lround(height * layout.scale));
  const AreaPlacement& at = layout.at = machine::AreaIn(layout.width, layout.height, scaling);
  layout.into = onWindow ? Rect{at.x, at.y, at.width, at.height} : Rect{0, 0, at.width, at.height};
  if (!onWindow && at.WholeFactor() == 0 && picture.width > 0 && picture.height > 0) {
    layout.into.width =
        picture.width * static_cast<int>(std::ceil(double(at.width) / picture.width));
    layout.into.height =
        picture.height * static_cast<int>(std::ceil(double(at.height) / picture.height));
  }
  layout.bandRows = onWindow ? layout.height : BandRows(layout);
  return layout;
}

// Whether the bands' buffers are of the same sizes and picture: the window's size or the
// area's place may differ.
bool SameBuffers(const Layout& a, const Layout& b) {
  return !a.onWindow && !b.onWindow && a.scale == b.scale && a.into.width == b.into.width &&
         a.into.height == b.into.height && a.bandRows == b.bandRows;
}

bool SamePlace(const Layout& a, const Layout& b) {
  return a.onWindow == b.onWindow && a.at.x == b.at.x && a.at.y == b.at.y &&
         a.at.width == b.at.width && a.at.height == b.at.height && a.width == b.width &&
         a.height == b.height && a.scale == b.scale && a.bandRows == b.bandRows;
}

// Where a band is drawn: the surface, its pixels to a unit, the buffers' rows from top
// on that it holds, and where the picture goes in its buffer.
struct BandPlace {
  wl_surface* surface;
  double scale;
  int top;
  int rows;
  Rect into;
};
BandPlace PlaceOf(const Layout& layout, int band) {
  const int top = band * layout.bandRows;
  Rect into = layout.into;
  into.y -= top;
  wl_surface* surface = layout.onWindow ? compositor.window : compositor.bands[band].surface;
  return {surface, layout.scale, top, std::min(layout.bandRows, layout.Rows() - top), into};
}

// SDL's surface may be of a version before damage in buffer coordinates: its damage is
// in its units, which its buffer scale (a whole one) divides the buffer's pixels by.
void DamageRect(const BandPlace& place, const Rect& rect) {
  wl_surface* surface = place.surface;
  if (surface == compositor.window) {
    const int scale = static_cast<int>(place.scale);
    const int right = (rect.x + rect.width + scale - 1) / scale;
    const int bottom = (rect.y + rect.height + scale - 1) / scale;
    wl_surface_damage(surface, rect.x / scale, rect.y / scale, right - rect.x / scale,
                      bottom - rect.y / scale);
  } else {
    wl_surface_damage_buffer(surface, rect.x, rect.y, rect.width, rect.height);
  }
}

// The buffer's rows that show the picture's rows, and the one beside them either way,
// which the compositor's smoothing may mix them into; none where they miss the buffer.
void Damage(const machine::Picture& picture, const BandPlace& place, machine::RowBand rows) {
  const Rect& into = place.into;
  const auto [top, bottom] = RowsOf(picture, into, rows);
  const int from = std::max(into.y + top - 1, 0);
  const int to = std::min(into.y + bottom + 1, place.rows);
  if (from < to) DamageRect(place, {into.x, from, into.width, to - from});
}

// Whether any of the picture's rows falls in the band.
bool Touches(const machine::Picture& picture, const BandPlace& place,
             const machine::RowBands& sent) {
  return std::any_of(sent.begin(), sent.end(), [&](machine::RowBand rows) {
    const auto [top, bottom] = RowsOf(picture, place.into, rows);
    return place.into.y + bottom > 0 && place.into.y + top < place.rows;
  });
}

// Fills the buffer with the band's picture: whole where it is fresh, else the rows it
// missed and those sent; damages what changed.
void FillBand(const machine::Picture& picture, BandBuffer& buffer, const BandPlace& place,
              const machine::RowBands& sent, bool whole, int band) {
  if (whole || buffer.wholeStale || buffer.band != band) {
    if (place.surface == compositor.window) {
      std::fill_n(buffer.pixels, buffer.bytes / sizeof(uint32_t), 0xFF000000);
    }
    ScaleRows(picture, buffer, {0, picture.height - 1}, place.into);
    DamageRect(place, {0, 0, buffer.width, buffer.height});
  } else {
    for (const machine::RowBands* bands :
         std::initializer_list<const machine::RowBands*>{&buffer.stale, &sent}) {
      for (const machine::RowBand& rows : *bands) {
        ScaleRows(picture, buffer, rows, place.into);
        Damage(picture, place, rows);
      }
    }
  }
  buffer.band = band;
  buffer.stale.clear();
  buffer.wholeStale = false;
}

// Shows the band's picture in a free buffer; false where the compositor holds them all.
bool ShowBand(const machine::Picture& picture, const Layout& layout, int band,
              const machine::RowBands& sent, bool whole) {
  const BandPlace place = PlaceOf(layout, band);
  const int width = layout.onWindow ? layout.width : layout.into.width;
  BandBuffers& buffers = compositor.buffers;
  BandBuffer* buffer = FreeBufferFor(buffers, band, width, place.rows, layout.Bands());
  if (buffer == nullptr) return false;
  FillBand(picture, *buffer, place, sent, whole, band);
  MarkStale(buffers, *buffer, band, sent, whole);
  wl_surface_attach(place.surface, buffer->buffer, 0, 0);
  Band& shown = compositor.bands[band];
  if (layout.onWindow) {
    wl_surface_set_buffer_scale(place.surface, static_cast<int>(layout.scale));
  } else {
    const int height = layout.at.height * place.rows / layout.into.height;
    wp_viewport_set_destination(shown.viewport, Units(layout.at.width, layout.scale),
                                Units(height, layout.scale));
  }
  buffer->busy = true;
  buffers.showing[band] = buffer;
  wl_surface_commit(place.surface);
  return true;
}

// Draws every band, or those behind or that the rows sent fall in; false where the
// compositor held every buffer for one, which is left behind with those after it that
// the rows sent fall in.
bool ShowBands(const machine::Picture& picture, const Layout& layout, const machine::RowBands& sent,
               bool all) {
  bool missed = false;
  for (int band = 0; band < layout.Bands(); ++band) {
    Band& shown = compositor.bands[band];
    const bool touched = Touches(picture, PlaceOf(layout, band), sent);
    shown.behind = shown.behind || all || (missed && touched);
    if (missed || (!shown.behind && !touched)) continue;
    missed = !ShowBand(picture, layout, band, sent, shown.behind);
    shown.behind = missed;
  }
  return !missed;
}

// The bands a smaller layout leaves out show nothing.
void HideBandsFrom(int first) {
  for (int band = first; band < kMostBands; ++band) {
    const BandBuffer*& showing = compositor.buffers.showing[band];
    if (showing == nullptr) continue;
    wl_surface_attach(compositor.bands[band].surface, nullptr, 0, 0);
    wl_surface_commit(compositor.bands[band].surface);
    showing = nullptr;
  }
}

// The window's own surface: the black pixel over the whole window (of that size in its
// units), and the bands' places as the layout has them.
void PlaceArea(const Layout& layout, int width, int height) {
  Compositor& c = compositor;
  BandBuffer& black = c.black;
  if (black.buffer == nullptr) {
    if (!MakeBuffer(c.buffers.shm, black, 1, 1)) return;
    black.pixels[0] = 0xFF000000;
    wl_surface_attach(c.window, black.buffer, 0, 0);
  }
  wp_viewport_set_destination(c.windowViewport, width, height);
  wl_surface_damage(c.window, 0, 0, width, height);
  for (int band = 0; band < layout.Bands(); ++band) {
    const int top = layout.at.y + PlaceOf(layout, band).top;
    wl_subsurface_set_position(c.bands[band].subsurface, Units(layout.at.x, layout.scale),
                               Units(top, layout.scale));
  }
  wl_surface_commit(c.window);
}

// A band's subsurface over the window, its scaling, and no input: the pointer's events
// come for the window's surface, under the area as well.
void MakeBand(Band& band) {
  Compositor& c = compositor;
  band.surface = wl_compositor_create_surface(c.compositor);
  band.subsurface = wl_subcompositor_get_subsurface(c.subcompositor, band.surface, c.window);
  wl_subsurface_set_desync(band.subsurface);
  if (c.viewporter != nullptr)
    band.viewport = wp_viewporter_get_viewport(c.viewporter, band.surface);
  wl_region* none = wl_compositor_create_region(c.compositor);
  wl_surface_set_input_region(band.surface, none);
  wl_region_destroy(none);
}

void FreeBand(Band& band) {
  if (band.viewport != nullptr) wp_viewport_destroy(band.viewport);
  if (band.subsurface != nullptr) wl_subsurface_destroy(band.subsurface);
  if (band.surface != nullptr) wl_surface_destroy(band.surface);
  band = {};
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
  c.buffers.display = c.display;
  c.buffers.queue = c.queue;
  c.wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(c.display));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(c.wrapped), c.queue);
  c.registry = wl_display_get_registry(c.wrapped);
  wl_registry_add_listener(c.registry, &kRegistry, nullptr);
  wl_display_roundtrip_queue(c.display, c.queue);
  wl_shm* shm = c.buffers.shm;
  if (c.compositor == nullptr || c.subcompositor == nullptr || shm == nullptr) {
    SDL_SetError("the compositor offers no %s",
                 shm == nullptr ? "shared-memory buffers (wl_shm)" : "subsurfaces");
    // What is bound so far, outputs too, goes with Close(), after SDL's window.
    return false;
  }
  for (Band& band : c.bands) MakeBand(band);
  // The top band is always shown: the outputs it is on are the area's.
  FollowOutputsOf(c.bands[0].surface);
  if (c.viewporter != nullptr)
    c.windowViewport = wp_viewporter_get_viewport(c.viewporter, c.window);
  wl_display_flush(c.display);
  return true;
}

bool CompositorScales() {
  return compositor.bands[0].surface != nullptr;
}

void CloseCompositorScaling() {
  Compositor& c = compositor;
  if (c.display == nullptr) return;
  FreeBuffers(c.buffers);
  FreeBuffer(c.black);
  for (Band& band : c.bands) FreeBand(band);
  if (c.windowViewport != nullptr) wp_viewport_destroy(c.windowViewport);
  if (c.viewporter != nullptr) wp_viewporter_destroy(c.viewporter);
  if (c.buffers.shm != nullptr) wl_shm_destroy(c.buffers.shm);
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
  const Layout layout = LayoutOf(machine::Picture{}, scaling, width, height);
  const AreaPlacement& at = layout.at;
  return {Units(at.x, layout.scale), Units(at.y, layout.scale), Units(at.width, layout.scale),
          Units(at.height, layout.scale)};
}

void CompositorShowRows(const machine::Picture& picture, const machine::RowBands& sent, bool whole,
                        machine::Scaling scaling, int windowWidth, int windowHeight) {
  Compositor& c = compositor;
  const Layout layout = LayoutOf(picture, scaling, windowWidth, windowHeight);
  const bool placed = SamePlace(layout, c.shown);
  // Nothing changed: a commit would only have the compositor read the picture again.
  if (placed && !whole && sent.empty()) return;
  // The area only moved: the bands go to their places first. A compositor that keeps what
  // a window showed until it takes its new size (sway) then gives the bands' buffers
  // back as their new ones come, rather than all of them once the last has come.
  const bool moved = !placed && SameBuffers(layout, c.shown);
  if (moved) PlaceArea(layout, windowWidth, windowHeight);
  // The present after one that left bands behind is whole only to draw those.
  const bool resumed = std::exchange(c.resuming, false);
  const bool shown = ShowBands(picture, layout, sent, (whole && !resumed) || (!placed && !moved));
  c.shown = layout;
  if (!layout.onWindow) {
    HideBandsFrom(layout.Bands());
    if (!moved && (whole || !placed || !shown)) PlaceArea(layout, windowWidth, windowHeight);
  }
  FreeUnfitting(c.buffers, layout.onWindow ? layout.width : layout.into.width, layout.bandRows,
                layout.Rows() - (layout.Bands() - 1) * layout.bandRows);
  // The compositor held the buffers of bands left behind (a window whose new size it
  // awaits keeps what it showed; a compositor that gives a buffer back once it has drawn
  // the next): the window takes its size at once, and the next present, once releases
  // have come in, draws those bands.
  if (!shown) {
    c.resuming = true;
    Invalidate();
  }
  wl_display_flush(c.display);
}

}  // namespace sdl
