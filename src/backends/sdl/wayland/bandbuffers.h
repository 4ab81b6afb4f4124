// SPDX-License-Identifier: GPL-2.0-or-later
// The shared-memory buffers (wl_shm) that the picture's bands are drawn into, as the
// compositor's scaling shows them (compositorscaling.cpp), and which buffer each band
// shows (bandbuffers.cpp). A band is drawn into a buffer the compositor has given back,
// of the band's size; a compositor that keeps a buffer until the next one comes holds a
// band's old one only until its new one shows, so the buffers are the picture's and a
// band or two more.
#pragma once

#include <cstddef>
#include <cstdint>

#include "present/render.h"

struct wl_buffer;
struct wl_display;
struct wl_event_queue;
struct wl_shm;

namespace sdl {

// The area's bands at most; each holds as many of the area's rows as its eighth, scaled.
constexpr int kMostBands = 8;
// Buffers beyond one a band, each a band's old one that the compositor still holds while
// its new one shows: the clock and the pointer each change a band or two.
constexpr int kSpareBuffers = 2;
constexpr int kMostBuffers = kMostBands + kSpareBuffers;

struct BandBuffer {
  wl_buffer* buffer = nullptr;
  uint32_t* pixels = nullptr;
  size_t bytes = 0;
  int width = 0;
  int height = 0;
  bool busy = false;  // attached, not yet released by the compositor
  // The band it last showed, and the picture's rows shown in that band since, to fill
  // before it shows again.
  int band = -1;
  machine::RowBands stale;
  bool wholeStale = true;
};

// The buffers, on the compositor's scaling's event queue, and the one each band shows
// (none while it is unmapped).
struct BandBuffers {
  wl_display* display = nullptr;
  wl_event_queue* queue = nullptr;
  wl_shm* shm = nullptr;
  BandBuffer buffers[kMostBuffers];
  const BandBuffer* showing[kMostBands] = {};
};

// A buffer of that size in a memory file of its own; the picture's pixels are XRGB.
bool MakeBuffer(wl_shm* shm, BandBuffer& buffer, int width, int height);
void FreeBuffer(BandBuffer& buffer);
void FreeBuffers(BandBuffers& pool);

// A free buffer for the band of that size, of the layout's bands, made or remade if need
// be; none where the compositor holds them all.
BandBuffer* FreeBufferFor(BandBuffers& pool, int band, int width, int height, int bands);
// The picture's bands `sent` (all of it, whole) now shown in the band by the buffer
// filled: those that last showed the band have them to fill.
void MarkStale(BandBuffers& pool, const BandBuffer& filled, int band, const machine::RowBands& sent,
               bool whole);
// Frees the buffers given back and shown by no band that are neither of the bands' size
// nor of the last band's: of another layout's sizes, they would only be remade.
void FreeUnfitting(BandBuffers& pool, int width, int bandRows, int lastRows);

}  // namespace sdl
