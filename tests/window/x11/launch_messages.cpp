// SPDX-License-Identifier: GPL-2.0-or-later
// Prints each launch-feedback message sent on the display (_NET_STARTUP_INFO_BEGIN and
// the _NET_STARTUP_INFO parts after it, 20 bytes each, to the root window), a line each,
// as a launcher's monitor reads them; first "listening", once it listens.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "launch_messages: cannot open the display\n");
    return 1;
  }
  const Atom begin = XInternAtom(display, "_NET_STARTUP_INFO_BEGIN", False);
  const Atom part = XInternAtom(display, "_NET_STARTUP_INFO", False);
  XSelectInput(display, DefaultRootWindow(display), PropertyChangeMask);
  XSync(display, False);
  std::printf("listening\n");
  std::fflush(stdout);
  // The message each sender has begun.
  std::map<Window, std::string> begun;
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != ClientMessage || event.xclient.format != 8) continue;
    const XClientMessageEvent& message = event.xclient;
    if (message.message_type == begin) begun[message.window].clear();
    if (message.message_type != begin && message.message_type != part) continue;
    const char* bytes = message.data.b;
    const size_t length = strnlen(bytes, sizeof message.data.b);
    std::string& text = begun[message.window];
    text.append(bytes, length);
    if (length == sizeof message.data.b) continue;
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
    begun.erase(message.window);
  }
}
