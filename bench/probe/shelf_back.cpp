// SPDX-License-Identifier: GPL-2.0-or-later
// shelf_back WINDOW MARKER X Y
//
// Measures how long the shelf takes to come back after a book's command: looks at the
// window's pixel (X, Y) every 0.2 ms until it no longer shows the wall's dark blue (the
// book has started), waits until the file MARKER exists (the book's command makes it as
// its last step), then looks again until the pixel shows the wall. Prints the
// milliseconds from the marker's modification time to that look.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The wall: palette entry 13 as the gate start sets it, (0, 0, 21) of 63.
constexpr unsigned long kWall = 0x000055;
constexpr unsigned kLookMicros = 200;
constexpr int kPatienceLooks = 30 * 1000 * 1000 / kLookMicros;

double Seconds(const timespec& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

int IgnoreErrors(Display*, XErrorEvent*) {
  return 0;
}

bool ShowsWall(Display* display, Window window, int x, int y) {
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  const bool wall = (XGetPixel(image, 0, 0) & 0xFFFFFF) == kWall;
  XDestroyImage(image);
  return wall;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: shelf_back WINDOW MARKER X Y\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "shelf_back: no display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreErrors);
  const Window window = std::strtoul(argv[1], nullptr, 0);
  const int x = std::atoi(argv[3]);
  const int y = std::atoi(argv[4]);
  int looks = 0;
  while (ShowsWall(display, window, x, y)) {
    if (++looks > kPatienceLooks) return 1;
    usleep(kLookMicros);
  }
  struct stat marker {};
  while (stat(argv[2], &marker) != 0) {
    if (++looks > kPatienceLooks) return 1;
    usleep(kLookMicros);
  }
  while (!ShowsWall(display, window, x, y)) {
    if (++looks > kPatienceLooks) return 1;
    usleep(kLookMicros);
  }
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::printf("%.2f\n", (Seconds(now) - Seconds(marker.st_mtim)) * 1000);
  return 0;
}
