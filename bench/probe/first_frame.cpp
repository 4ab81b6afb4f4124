// SPDX-License-Identifier: GPL-2.0-or-later
// first_frame COMMAND [ARGUMENT...]
//
// Starts the command on the display of $DISPLAY and waits until a window of it is mapped
// and shows more than one colour: its first frame. Prints the command's process id and
// the milliseconds from the start to that frame, and leaves the command running, its
// standard output going nowhere. The same yardstick serves for TomeRack and for the
// launchers it is compared with.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A window smaller than this is a helper of the toolkit, not what the user sees.
constexpr int kLeastSide = 64;
constexpr auto kPatience = std::chrono::seconds(30);
// Between two looks at the candidates' pixels.
constexpr int kLookMillis = 1;

// Windows go away between the event and the look; that is no failure.
int IgnoreErrors(Display*, XErrorEvent*) {
  return 0;
}

// A look at the whole window would cost the server time in proportion to its size and
// so favour the smaller window; sixteen rows across it cost little and cross every
// launcher's text.
constexpr int kRowsLooked = 16;

bool ShowsAFrame(Display* display, Window window) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) return false;
  if (attributes.map_state != IsViewable) return false;
  if (attributes.width < kLeastSide || attributes.height < kLeastSide) return false;
  bool seen = false;
  unsigned long first = 0;
  for (int row = 0; row < kRowsLooked; ++row) {
    const int y = (2 * row + 1) * attributes.height / (2 * kRowsLooked);
    XImage* image = XGetImage(display, window, 0, y, attributes.width, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    for (int x = 0; x < image->width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, 0);
      if (seen && pixel != first) {
        XDestroyImage(image);
        return true;
      }
      first = pixel;
      seen = true;
    }
    XDestroyImage(image);
  }
  return false;
}

pid_t Start(char** argv) {
  const pid_t child = fork();
  if (child == 0) {
    const int nowhere = open("/dev/null", O_WRONLY);
    dup2(nowhere, STDOUT_FILENO);
    close(nowhere);
    execvp(argv[0], argv);
    std::perror(argv[0]);
    _exit(127);
  }
  return child;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: first_frame COMMAND [ARGUMENT...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "first_frame: no display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreErrors);
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const Clock::time_point start = Clock::now();
  const pid_t child = Start(argv + 1);
  if (child < 0) {
    std::perror("first_frame: fork");
    return 1;
  }
  std::vector<Window> mapped;
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  while (Clock::now() - start < kPatience) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify) mapped.push_back(event.xmap.window);
    }
    for (const Window window : mapped) {
      if (!ShowsAFrame(display, window)) continue;
      const auto millis = std::chrono::duration<double, std::milli>(Clock::now() - start);
      std::printf("%d %.1f\n", static_cast<int>(child), millis.count());
      return 0;
    }
    poll(&connection, 1, mapped.empty() ? 100 : kLookMillis);
  }
  std::fprintf(stderr, "first_frame: no frame from %s within %lld s\n", argv[1],
               static_cast<long long>(kPatience.count()));
  return 1;
}
