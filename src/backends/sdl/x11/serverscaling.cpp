// SPDX-License-Identifier: GPL-2.0-or-later
// The picture scaled by the X server: the program sends the rows it rendered, at the
// picture's own size, into a pixmap of the server, and the server's RENDER extension
// scales them into the window. So the program keeps no framebuffer of the window's size,
// and what it sends for a change does not grow with the window either. An area of no
// whole factor is scaled sharp: by nearest pixels to the next whole factor up, in a
// pixmap of the server's, and from there smoothed down to the area's size, so that each
// pixel of the area mixes at most the two picture pixels at an edge between them.
//
// The pictures go on a connection of their own, not SDL's, which carries the window's
// events. While a large picture waits to be written, XCB reads what the server sends
// into a queue of its own; on SDL's connection that took in the window's events where no
// wait on the connection saw them. This connection selects no events, so what it reads
// is only the server's answers to it.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrender.h>
#include <xcb/render.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "present/render.h"
#include "sdl/window.h"
#include "sdl/x11/x11.h"
#include "video/screen.h"

namespace sdl {

namespace {

constexpr int kPictureWidth = machine::kScreenWidth;
constexpr int kPictureHeight = machine::kMaxScreenHeight;
// The pixmap holds the picture as 24-bit colour in 32-bit pixels, as the program's
// picture is laid out: blue in the lowest byte, the opaque alpha byte ignored.
constexpr int kDepth = 24;
constexpr int kBitsPerPixel = 32;
// Transforms and filters came with RENDER 0.6.
constexpr int kLeastMinor = 6;

// The server's side of the window, from OpenServerScaling to CloseServerScaling.
struct Server {
  Display* display = nullptr;  // SDL's connection, with the window's events
  // The request SDL's connection was to send next when it was last read.
  unsigned long readBefore = 0;
  xcb_connection_t* connection = nullptr;  // the pictures'
  // The most bytes of pixels one request may carry.
  uint32_t requestBytes = 0;
  xcb_gcontext_t gc = 0;
  xcb_render_pictformat_t pixmapFormat = 0;
  xcb_render_picture_t target = 0;  // the window
  // A pixmap for each layer, as the layer was last shown.
  struct Kept {
    xcb_pixmap_t pixmap = 0;
    xcb_render_picture_t source = 0;  // the pixmap, scaled by its transform
    // The transform in force: window pixels per picture pixel, across and down.
    double scaleX = 0;
    double scaleY = 0;
  };
  Kept layers[kLayers];
  // The picture at the next whole factor up, for an area of no whole factor.
  struct Sharpened {
    xcb_pixmap_t pixmap = 0;
    xcb_render_picture_t source = 0;  // smoothed by its transform into the window
    int width = 0;
    int height = 0;
    double scaleX = 0;
    double scaleY = 0;
  };
  Sharpened sharpened;
};
Server server;

Server::Kept& KeptFor(Layer layer) {
  return server.layers[static_cast<int>(layer)];
}

bool HasRender(Display* display) {
  int event = 0;
  int error = 0;
  int major = 0;
  int minor = 0;
  return XRenderQueryExtension(display, &event, &error) &&
         XRenderQueryVersion(display, &major, &minor) && (major > 0 || minor >= kLeastMinor);
}

// The server takes 24-bit pixels in 32 bits for a pixmap of depth 24.
bool HasDepth24(Display* display) {
  int formats = 0;
  XPixmapFormatValues* list = XListPixmapFormats(display, &formats);
  bool found = false;
  for (int i = 0; i < formats; ++i) {
    found = found || (list[i].depth == kDepth && list[i].bits_per_pixel == kBitsPerPixel);
  }
  if (list != nullptr) XFree(list);
  return found;
}

// Pixmap pixels go as the server lays them out: the picture's 32-bit pixels, lowest byte
// first, are that layout on a server of that byte order.
bool TakesThePicturesPixels(xcb_connection_t* connection) {
  return xcb_get_setup(connection)->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
}

xcb_render_fixed_t Fixed(double value) {
  return static_cast<xcb_render_fixed_t>(value * 65536);
}

// The rows into the pixmap, in as many requests as the server's limit asks for.
void PutRows(const machine::Picture& picture, xcb_pixmap_t pixmap, machine::RowBand rows) {
  const uint32_t rowBytes = static_cast<uint32_t>(picture.width) * sizeof(uint32_t);
  const int perRequest = static_cast<int>(std::max<uint32_t>(server.requestBytes / rowBytes, 1));
  for (int y = rows.first; y <= rows.last; y += perRequest) {
    const int count = std::min(perRequest, rows.last - y + 1);
    const auto* pixels =
        reinterpret_cast<const uint8_t*>(&picture.pixels[static_cast<size_t>(y) * picture.width]);
    xcb_put_image(server.connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, server.gc,
                  static_cast<uint16_t>(picture.width), static_cast<uint16_t>(count), 0,
                  static_cast<int16_t>(y), 0, kDepth, count * rowBytes, pixels);
  }
}

// A source of the scale in force: target pixels per source pixel, across and down, with
// the filter that makes each target pixel of the source pixels around it.
template <typename Source>
void ScaleBy(Source& source, double scaleX, double scaleY, const char* filter) {
  if (scaleX == source.scaleX && scaleY == source.scaleY) return;
  const xcb_render_transform_t transform{Fixed(1 / scaleX), 0, 0, 0, Fixed(1 / scaleY), 0, 0, 0,
                                         Fixed(1)};
  xcb_render_set_picture_transform(server.connection, source.source, transform);
  xcb_render_set_picture_filter(server.connection, source.source,
                                static_cast<uint16_t>(std::strlen(filter)), filter, 0, nullptr);
  source.scaleX = scaleX;
  source.scaleY = scaleY;
}

// Each target pixel shows the picture pixel it falls in: no smoothing between them.
constexpr char kNearest[] = "nearest";
// Each target pixel mixes the two source pixels nearest it, across and down.
constexpr char kSmooth[] = "bilinear";

// The sharpened pixmap of that size, made anew when the size changes. Its edges are
// repeated outwards, so that smoothing at the area's edge mixes in no black.
void SharpenInto(int width, int height) {
  Server::Sharpened& sharp = server.sharpened;
  if (sharp.width == width && sharp.height == height) return;
  xcb_connection_t* c = server.connection;
  if (sharp.pixmap != 0) {
    xcb_render_free_picture(c, sharp.source);
    xcb_free_pixmap(c, sharp.pixmap);
  }
  sharp = {xcb_generate_id(c), xcb_generate_id(c), width, height};
  xcb_create_pixmap(c, kDepth, sharp.pixmap, server.layers[0].pixmap, static_cast<uint16_t>(width),
                    static_cast<uint16_t>(height));
  const uint32_t repeat = XCB_RENDER_REPEAT_PAD;
  xcb_render_create_picture(c, sharp.source, sharp.pixmap, server.pixmapFormat,
                            XCB_RENDER_CP_REPEAT, &repeat);
}

// The window around the area black.
void PaintBars(const AreaPlacement& at, int width, int height) {
  const xcb_render_color_t black{0, 0, 0, 0xFFFF};
  const int right = at.x + at.width;
  const int bottom = at.y + at.height;
  const xcb_rectangle_t bars[] = {
      {0, 0, static_cast<unsigned short>(width), static_cast<unsigned short>(std::max(at.y, 0))},
      {0, static_cast<short>(bottom), static_cast<unsigned short>(width),
       static_cast<unsigned short>(std::max(height - bottom, 0))},
      {0, 0, static_cast<unsigned short>(std::max(at.x, 0)), static_cast<unsigned short>(height)},
      {static_cast<short>(right), 0, static_cast<unsigned short>(std::max(width - right, 0)),
       static_cast<unsigned short>(height)},
  };
  xcb_render_fill_rectangles(server.connection, XCB_RENDER_PICT_OP_SRC, server.target, black,
                             std::size(bars), bars);
}

// The layers' pixmaps, their GC and the pictures, made on the pictures' connection;
// false when the server refused one of them.
bool MakeResources(Window window, const XRenderPictFormat& windowFormat,
                   const XRenderPictFormat& pixmapFormat) {
  xcb_connection_t* c = server.connection;
  for (Server::Kept& kept : server.layers) {
    kept.pixmap = xcb_generate_id(c);
    kept.source = xcb_generate_id(c);
    xcb_create_pixmap(c, kDepth, kept.pixmap, window, kPictureWidth, kPictureHeight);
    xcb_render_create_picture(c, kept.source, kept.pixmap, pixmapFormat.id, 0, nullptr);
  }
  server.gc = xcb_generate_id(c);
  server.target = xcb_generate_id(c);
  xcb_create_gc(c, server.gc, server.layers[0].pixmap, 0, nullptr);
  // Checked, and so answered after the requests before it: an error of any of them
  // comes before this answer.
  xcb_generic_error_t* error = xcb_request_check(
      c, xcb_render_create_picture_checked(c, server.target, window, windowFormat.id, 0, nullptr));
  bool made = error == nullptr;
  free(error);
  while (xcb_generic_event_t* earlier = xcb_poll_for_queued_event(c)) {
    made = made && earlier->response_type != 0;
    free(earlier);
  }
  return made;
}

// What the server answered to the pictures' connection meanwhile, only errors: taken
// from XCB's queue without reading the connection, so that they do not pile up there.
void DropAnswers() {
  while (xcb_generic_event_t* answer = xcb_poll_for_queued_event(server.connection)) free(answer);
}

// Has the server scale the rows of a source of `rows` rows into a target `height` high at
// (x, y), `width` wide. The transform is the whole source's, so a band comes out as the
// whole source would there. Where the scale is not whole down, or the source is smoothed,
// a target row at the band's edge may show the source row beside it, so those rows are
// composited as well.
void Composite(xcb_render_picture_t source, int rows, machine::RowBand band, bool rowsMix,
               xcb_render_picture_t target, int x, int y, int width, int height) {
  const bool mixed = rowsMix || height % rows != 0;
  const int first = mixed ? std::max(band.first - 1, 0) : band.first;
  const int last = mixed ? std::min(band.last + 1, rows - 1) : band.last;
  const int top = first * height / rows;
  const int bottom = ((last + 1) * height + rows - 1) / rows;
  xcb_render_composite(server.connection, XCB_RENDER_PICT_OP_SRC, source, XCB_RENDER_PICTURE_NONE,
                       target, 0, static_cast<int16_t>(top), 0, 0, static_cast<int16_t>(x),
                       static_cast<int16_t>(y + top), static_cast<uint16_t>(width),
                       static_cast<uint16_t>(bottom - top));
}

}  // namespace

bool OpenServerScaling(SDL_Window* window) {
  Display* display = nullptr;
  Window x11 = 0;
  if (!OnX11(window, display, x11) || !HasRender(display) || !HasDepth24(display)) return false;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, x11, &attributes) == 0) return false;
  const XRenderPictFormat* windowFormat = XRenderFindVisualFormat(display, attributes.visual);
  const XRenderPictFormat* pixmapFormat = XRenderFindStandardFormat(display, PictStandardRGB24);
  if (windowFormat == nullptr || pixmapFormat == nullptr) return false;
  xcb_connection_t* connection = xcb_connect(DisplayString(display), nullptr);
  server.connection = connection;
  if (xcb_connection_has_error(connection) != 0 || !TakesThePicturesPixels(connection) ||
      !MakeResources(x11, *windowFormat, *pixmapFormat)) {
    xcb_disconnect(connection);
    server = {};
    return false;
  }
  // In 4-byte units, less the request's own header.
  constexpr uint32_t kHeaderBytes = 24;
  server.requestBytes = xcb_get_maximum_request_length(connection) * 4 - kHeaderBytes;
  server.pixmapFormat = static_cast<xcb_render_pictformat_t>(pixmapFormat->id);
  server.display = display;
  return true;
}

bool ServerScales() {
  return server.display != nullptr;
}

int DisplayDescriptor() {
  return server.display != nullptr ? ConnectionNumber(server.display) : -1;
}

// Xlib reads events into its queue when it reads the connection. XCB reads it too, into
// a queue of its own, while it waits for the answer to a request or to write a large
// one: so once SDL has sent requests since the connection was last read, it is read
// once more, taking that queue over. An idle connection is not read: every such read
// would fail.
bool DisplayHasEvents() {
  if (XEventsQueued(server.display, QueuedAlready) > 0) return true;
  const unsigned long next = XNextRequest(server.display);
  if (next == server.readBefore) return false;
  server.readBefore = next;
  return XEventsQueued(server.display, QueuedAfterReading) > 0;
}

// Closing the connection frees what was made on it.
void CloseServerScaling() {
  if (server.display == nullptr) return;
  xcb_disconnect(server.connection);
  server = {};
}

void ServerShowRows(const machine::Picture& picture, Layer layer, const machine::RowBands& sent,
                    bool whole, bool bars, const AreaPlacement& at, int width, int height) {
  Server::Kept& kept = KeptFor(layer);
  for (const machine::RowBand& rows : sent) PutRows(picture, kept.pixmap, rows);
  const machine::RowBands all{{0, picture.height - 1}};
  const machine::RowBands& shown = whole ? all : sent;
  const double scaleX = static_cast<double>(at.width) / picture.width;
  const double scaleY = static_cast<double>(at.height) / picture.height;
  if (at.WholeFactor() != 0) {
    ScaleBy(kept, scaleX, scaleY, kNearest);
    if (bars) PaintBars(at, width, height);
    for (const machine::RowBand& rows : shown) {
      Composite(kept.source, picture.height, rows, false, server.target, at.x, at.y, at.width,
                at.height);
    }
  } else {
    const int upX = static_cast<int>(std::ceil(scaleX));
    const int upY = static_cast<int>(std::ceil(scaleY));
    Server::Sharpened& sharp = server.sharpened;
    SharpenInto(picture.width * upX, picture.height * upY);
    ScaleBy(kept, upX, upY, kNearest);
    ScaleBy(sharp, static_cast<double>(at.width) / sharp.width,
            static_cast<double>(at.height) / sharp.height, kSmooth);
    if (bars) PaintBars(at, width, height);
    // The sharpened picture holds the last layer shown at the last size; a switch of
    // either shows the whole picture.
    for (const machine::RowBand& rows : shown) {
      Composite(kept.source, picture.height, rows, false, sharp.source, 0, 0, sharp.width,
                sharp.height);
    }
    for (const machine::RowBand& rows : shown) {
      Composite(sharp.source, picture.height, rows, true, server.target, at.x, at.y, at.width,
                at.height);
    }
  }
  xcb_flush(server.connection);
  DropAnswers();
}

}  // namespace sdl
