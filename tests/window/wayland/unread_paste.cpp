// SPDX-License-Identifier: GPL-2.0-or-later
// A paste of the primary selection that reads nothing: it asks the holder for the text and
// closes both ends of the pipe at once, before the holder can write. The holder finds the
// pipe closed when it writes, as it finds a reader that is gone or has given up.
//
// It asks by wlroots's data control protocol, which needs no window and no focus: no
// installed package declares it, so the requests and events used are declared here.
#include <unistd.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr char kManagerName[] = "zwlr_data_control_manager_v1";
constexpr char kTextType[] = "text/plain;charset=utf-8";

// zwlr_data_control_offer_v1: receive(type, fd) (request 0), offer(type) (event 0).
const wl_message kOfferRequests[] = {{"receive", "sh", nullptr}, {"destroy", "", nullptr}};
const wl_message kOfferEvents[] = {{"offer", "s", nullptr}};
const wl_interface kOffer{"zwlr_data_control_offer_v1", 1, 2, kOfferRequests, 1, kOfferEvents};
constexpr uint32_t kReceive = 0;
// zwlr_data_control_device_v1, of the version that follows the primary selection: the
// offers it makes (event 0) and the primary selection's (event 3).
const wl_interface* kOfferTypes[] = {&kOffer};
const wl_message kDeviceRequests[] = {{"set_selection", "?o", nullptr},
                                      {"destroy", "", nullptr},
                                      {"set_primary_selection", "2?o", nullptr}};
const wl_message kDeviceEvents[] = {{"data_offer", "n", kOfferTypes},
                                    {"selection", "?o", kOfferTypes},
                                    {"finished", "", nullptr},
                                    {"primary_selection", "2?o", kOfferTypes}};
const wl_interface kDevice{"zwlr_data_control_device_v1", 2, 3, kDeviceRequests, 4, kDeviceEvents};
// zwlr_data_control_manager_v1: get_data_device(id, seat) (request 1).
const wl_interface* kGetDeviceTypes[] = {&kDevice, &wl_seat_interface};
const wl_message kManagerRequests[] = {{"create_data_source", "n", nullptr},
                                       {"get_data_device", "no", kGetDeviceTypes},
                                       {"destroy", "", nullptr}};
const wl_interface kManager{kManagerName, 2, 3, kManagerRequests, 0, nullptr};
constexpr uint32_t kGetDataDevice = 1;

struct Found {
  wl_proxy* manager = nullptr;
  wl_seat* seat = nullptr;
  wl_proxy* primary = nullptr;
};
Found found;

void Announced(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  if (std::strcmp(interface, kManagerName) == 0) {
    found.manager = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &kManager, 2));
  } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && found.seat == nullptr) {
    found.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  }
}
void Withdrawn(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry{Announced, Withdrawn};

void Typed(void*, wl_proxy*, const char*) {}
void (*const kOfferListener[])() = {reinterpret_cast<void (*)()>(Typed)};

void Offered(void*, wl_proxy*, wl_proxy* offer) {
  wl_proxy_add_listener(offer, const_cast<void (**)()>(kOfferListener), nullptr);
}
void Selected(void*, wl_proxy*, wl_proxy*) {}
void Finished(void*, wl_proxy*) {}
void PrimarySelected(void*, wl_proxy*, wl_proxy* offer) {
  found.primary = offer;
}
void (*const kDeviceListener[])() = {
    reinterpret_cast<void (*)()>(Offered), reinterpret_cast<void (*)()>(Selected),
    reinterpret_cast<void (*)()>(Finished), reinterpret_cast<void (*)()>(PrimarySelected)};

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "unread_paste: no Wayland display\n");
    return 1;
  }
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistry, nullptr);
  wl_display_roundtrip(display);
  if (found.manager == nullptr || found.seat == nullptr) {
    std::fprintf(stderr, "unread_paste: the compositor offers no %s or no seat\n", kManagerName);
    return 1;
  }
  wl_proxy* device =
      wl_proxy_marshal_constructor(found.manager, kGetDataDevice, &kDevice, nullptr, found.seat);
  wl_proxy_add_listener(device, const_cast<void (**)()>(kDeviceListener), nullptr);
  wl_display_roundtrip(display);
  if (found.primary == nullptr) {
    std::fprintf(stderr, "unread_paste: no primary selection\n");
    return 1;
  }
  int ends[2];
  if (::pipe(ends) != 0) return 1;
  wl_proxy_marshal(found.primary, kReceive, kTextType, ends[1]);
  wl_display_flush(display);
  ::close(ends[0]);
  ::close(ends[1]);
  return wl_display_roundtrip(display) < 0 ? 1 : 0;
}
