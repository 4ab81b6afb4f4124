// SPDX-License-Identifier: GPL-2.0-or-later
#include "sdl/wayland/bandbuffers.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <iterator>

namespace sdl {

namespace {

// The bands of rows a buffer may have yet to fill; past them its whole band is stale.
constexpr size_t kMostStaleBands = 64;

void Released(void* data, wl_buffer*) {
  static_cast<BandBuffer*>(data)->busy = false;
}
const wl_buffer_listener kReleased{Released};

bool Shown(const BandBuffers& pool, const BandBuffer& buffer) {
  return std::find(std::begin(pool.showing), std::end(pool.showing), &buffer) !=
         std::end(pool.showing);
}

// The buffers the compositor may give back by the next round trip: those no band shows
// any more, and the band's own, which a compositor that copies what it is given (a GPU's
// renderer) has read already. The one another band shows stays held until that band's next.
struct Awaited {
  bool replaced = false;
  bool own = false;
};
Awaited AwaitedFor(const BandBuffers& pool, int band) {
  Awaited awaited;
  for (const BandBuffer& buffer : pool.buffers) {
    if (!buffer.busy) continue;
    if (pool.showing[band] == &buffer) {
      awaited.own = true;
    } else if (!Shown(pool, buffer)) {
      awaited.replaced = true;
    }
  }
  return awaited;
}

}  // namespace

void FreeBuffer(BandBuffer& buffer) {
  if (buffer.buffer != nullptr) wl_buffer_destroy(buffer.buffer);
  if (buffer.pixels != nullptr) ::munmap(buffer.pixels, buffer.bytes);
  buffer = {};
}

bool MakeBuffer(wl_shm* shm, BandBuffer& buffer, int width, int height) {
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
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(bytes));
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

void FreeBuffers(BandBuffers& pool) {
  for (BandBuffer& buffer : pool.buffers) FreeBuffer(buffer);
  std::fill(std::begin(pool.showing), std::end(pool.showing), nullptr);
}

// The one that last showed the band, else another; else one made anew while a buffer no
// band shows is still held, up to the spares (a compositor that holds a buffer until the
// next one comes, sway's pixman renderer, gives a band's old one back only once its new
// one is shown, and a round trip for it at each change would wake the program twice);
// else, once a round trip has brought what the compositor gives back, the same, or a
// free buffer remade at the size, or one made anew up to the spares.
BandBuffer* FreeBufferFor(BandBuffers& pool, int band, int width, int height, int bands) {
  wl_display_dispatch_queue_pending(pool.display, pool.queue);
  for (bool waited = false;; waited = true) {
    BandBuffer* fit = nullptr;
    BandBuffer* unmade = nullptr;
    BandBuffer* other = nullptr;
    int made = 0;
    const int most = bands + std::min(bands, kSpareBuffers);
    for (BandBuffer& buffer : pool.buffers) {
      if (buffer.buffer != nullptr) ++made;
      if (buffer.busy) continue;
      const bool sized = buffer.width == width && buffer.height == height;
      if (sized && buffer.band == band) return &buffer;
      BandBuffer*& slot = buffer.buffer == nullptr ? unmade : sized ? fit : other;
      if (slot == nullptr) slot = &buffer;
    }
    if (fit != nullptr) return fit;
    const Awaited awaited = AwaitedFor(pool, band);
    const bool spare = awaited.replaced && made < most;
    if (!waited && !spare && (awaited.own || awaited.replaced)) {
      wl_display_roundtrip_queue(pool.display, pool.queue);
      continue;
    }
    BandBuffer* fresh = other != nullptr ? other : made < most ? unmade : nullptr;
    return fresh != nullptr && MakeBuffer(pool.shm, *fresh, width, height) ? fresh : nullptr;
  }
}

void MarkStale(BandBuffers& pool, const BandBuffer& filled, int band, const machine::RowBands& sent,
               bool whole) {
  for (BandBuffer& other : pool.buffers) {
    if (&other == &filled || other.band != band) continue;
    other.wholeStale = other.wholeStale || whole || other.stale.size() >= kMostStaleBands;
    if (other.wholeStale) {
      other.stale.clear();
    } else {
      other.stale.insert(other.stale.end(), sent.begin(), sent.end());
    }
  }
}

void FreeUnfitting(BandBuffers& pool, int width, int bandRows, int lastRows) {
  for (BandBuffer& buffer : pool.buffers) {
    const bool fits =
        buffer.width == width && (buffer.height == bandRows || buffer.height == lastRows);
    if (!buffer.busy && buffer.buffer != nullptr && !fits && !Shown(pool, buffer)) {
      FreeBuffer(buffer);
    }
  }
}

}  // namespace sdl
