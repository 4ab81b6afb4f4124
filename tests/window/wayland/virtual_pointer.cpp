// SPDX-License-Identifier: GPL-2.0-or-later
// A pointer for the window test on Wayland. A headless compositor has no pointer device,
// so its seat offers the window no pointer, and the compositor's own cursor commands
// (sway's "seat cursor") move and press nothing. This virtual pointer, held until the
// compositor goes or the process is ended, gives the seat one; it sends nothing itself.
//
// With "drag", it drags with the left button instead, from one point of the layout to
// another, and ends: sway 1.7 sends the window no motion for its cursor commands while a
// button is down, but sends a pointer's own.
//
//   virtual_pointer [drag FROM-X FROM-Y TO-X TO-Y LAYOUT-WIDTH LAYOUT-HEIGHT]
//
// The virtual pointer protocol is wlroots's, which no installed package declares: the
// requests used are declared here.
#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char kManagerName[] = "zwlr_virtual_pointer_manager_v1";

// The pointer's requests of its first version, in their order.
const wl_message kPointerRequests[] = {
    {"motion", "uff", nullptr},   {"motion_absolute", "uuuuu", nullptr},
    {"button", "uuu", nullptr},   {"axis", "uuf", nullptr},
    {"frame", "", nullptr},       {"axis_source", "u", nullptr},
    {"axis_stop", "uu", nullptr}, {"axis_discrete", "uufi", nullptr},
    {"destroy", "", nullptr}};
const wl_interface kPointer{"zwlr_virtual_pointer_v1", 1, 9, kPointerRequests, 0, nullptr};
constexpr uint32_t kMotionAbsolute = 1;
constexpr uint32_t kButton = 2;
constexpr uint32_t kFrame = 4;
constexpr uint32_t kDestroy = 8;
// create_virtual_pointer(seat: wl_seat or none, id: new zwlr_virtual_pointer_v1).
const wl_interface* kCreateTypes[] = {&wl_seat_interface, &kPointer};
const wl_message kManagerRequests[] = {{"create_virtual_pointer", "?on", kCreateTypes}};
const wl_interface kManager{kManagerName, 1, 1, kManagerRequests, 0, nullptr};
constexpr uint32_t kCreateVirtualPointer = 0;
constexpr uint32_t kReleased = 0;
constexpr uint32_t kPressed = 1;

wl_proxy* manager = nullptr;

void Announced(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  if (std::strcmp(interface, kManagerName) == 0) {
    manager = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &kManager, 1));
  }
}
void Withdrawn(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry{Announced, Withdrawn};

// Each step in a frame of its own, which the compositor has taken before the next.
struct Drag {
  wl_display* display;
  wl_proxy* pointer;
  uint32_t width;
  uint32_t height;
  uint32_t time = 0;

  void MoveTo(uint32_t x, uint32_t y) {
    wl_proxy_marshal(pointer, kMotionAbsolute, ++time, x, y, width, height);
    Framed();
  }
  void Button(uint32_t state) {
    wl_proxy_marshal(pointer, kButton, ++time, BTN_LEFT, state);
    Framed();
  }
  void Framed() {
    wl_proxy_marshal(pointer, kFrame);
    wl_display_roundtrip(display);
  }
};

uint32_t Number(const char* text) {
  return static_cast<uint32_t>(std::strtoul(text, nullptr, 10));
}

}  // namespace

int main(int argc, char** argv) {
  const bool drags = argc == 8 && std::strcmp(argv[1], "drag") == 0;
  if (argc != 1 && !drags) {
    std::fprintf(stderr, "usage: virtual_pointer [drag FROM-X FROM-Y TO-X TO-Y WIDTH HEIGHT]\n");
    return 2;
  }
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "virtual_pointer: no Wayland display\n");
    return 1;
  }
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistry, nullptr);
  wl_display_roundtrip(display);
  if (manager == nullptr) {
    std::fprintf(stderr, "virtual_pointer: the compositor offers no %s\n", kManagerName);
    return 1;
  }
  // On the compositor's default seat.
  wl_proxy* pointer =
      wl_proxy_marshal_constructor(manager, kCreateVirtualPointer, &kPointer, nullptr, nullptr);
  if (drags) {
    Drag drag{display, pointer, Number(argv[6]), Number(argv[7])};
    drag.MoveTo(Number(argv[2]), Number(argv[3]));
    drag.Button(kPressed);
    drag.MoveTo(Number(argv[4]), Number(argv[5]));
    drag.Button(kReleased);
    wl_proxy_marshal(pointer, kDestroy);
    wl_proxy_destroy(pointer);
    return wl_display_roundtrip(display) < 0 ? 1 : 0;
  }
  while (wl_display_dispatch(display) != -1) {
  }
  return 0;
}
