// SPDX-License-Identifier: GPL-2.0-or-later
// server_scaling SCALE
//
// The yardstick of the shelf's return: how long the X server takes to scale one whole
// 640 x 480 picture into a window by SCALE, as TomeRack's window has it do (RENDER, a
// pixmap of depth 24, the nearest filter, the Src operator). Makes a window of the
// screen's size, and prints the median of eleven such scalings in milliseconds, each
// timed from the request to the server's answer to the next one.
#include <X11/Xlib.h>
#include <X11/extensions/Xrender.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kScalings = 11;

double Millis(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int scale = argc == 2 ? std::atoi(argv[1]) : 0;
  if (scale < 1) {
    std::fprintf(stderr, "usage: server_scaling SCALE\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "server_scaling: no display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  const Window window =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, DisplayWidth(display, screen),
                          DisplayHeight(display, screen), 0, 0, 0);
  XMapWindow(display, window);
  const Pixmap pixmap = XCreatePixmap(display, window, kWidth, kHeight, 24);
  const Picture source = XRenderCreatePicture(
      display, pixmap, XRenderFindStandardFormat(display, PictStandardRGB24), 0, nullptr);
  const Picture target = XRenderCreatePicture(
      display, window, XRenderFindVisualFormat(display, DefaultVisual(display, screen)), 0,
      nullptr);
  XTransform transform{};
  transform.matrix[0][0] = transform.matrix[1][1] = XDoubleToFixed(1.0 / scale);
  transform.matrix[2][2] = XDoubleToFixed(1);
  XRenderSetPictureTransform(display, source, &transform);
  XRenderSetPictureFilter(display, source, "nearest", nullptr, 0);
  XSync(display, False);
  std::vector<double> times;
  for (int i = 0; i < kScalings; ++i) {
    const auto start = std::chrono::steady_clock::now();
    XRenderComposite(display, PictOpSrc, source, None, target, 0, 0, 0, 0, 0, 0, kWidth * scale,
                     kHeight * scale);
    XSync(display, False);
    times.push_back(Millis(std::chrono::steady_clock::now() - start));
  }
  std::nth_element(times.begin(), times.begin() + kScalings / 2, times.end());
  std::printf("%.2f\n", times[kScalings / 2]);
  XCloseDisplay(display);
  return 0;
}
