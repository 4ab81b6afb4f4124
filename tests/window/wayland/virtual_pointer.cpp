// SPDX-License-Identifier: GPL-2.0-or-later
// A pointer for the window test on Wayland. A headless compositor has no pointer device,
// so its seat offers the window no pointer, and the compositor's own cursor commands
// (sway's "seat cursor") move and press nothing. This virtual pointer, held until the
// compositor goes or the process is ended, gives the seat one; it sends nothing itself.
//
// The virtual pointer protocol is wlroots's, which no installed package declares: the
// one request used is declared here.
#include <wayland-client.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr char kManagerName[] = "zwlr_virtual_pointer_manager_v1";

const wl_interface kPointer{"zwlr_virtual_pointer_v1", 1, 0, nullptr, 0, nullptr};
// create_virtual_pointer(seat: wl_seat or none, id: new zwlr_virtual_pointer_v1).
const wl_interface* kCreateTypes[] = {&wl_seat_interface, &kPointer};
const wl_message kManagerRequests[] = {{"create_virtual_pointer", "?on", kCreateTypes}};
const wl_interface kManager{kManagerName, 1, 1, kManagerRequests, 0, nullptr};
constexpr uint32_t kCreateVirtualPointer = 0;

wl_proxy* manager = nullptr;

void Announced(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  if (std::strcmp(interface, kManagerName) == 0) {
    manager = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &kManager, 1));
  }
}
void Withdrawn(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry{Announced, Withdrawn};

}  // namespace

int main() {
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
  wl_proxy_marshal_constructor(manager, kCreateVirtualPointer, &kPointer, nullptr, nullptr);
  while (wl_display_dispatch(display) != -1) {
  }
  return 0;
}
