// SPDX-License-Identifier: GPL-2.0-or-later
// An activation token, as a launcher gets one for the program it starts (xdg_activation_v1),
// printed on standard output for the window test to start a program with.
//
// The two requests and the event used are declared here, as the compositor's messages.
#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr char kActivationName[] = "xdg_activation_v1";

// xdg_activation_token_v1: commit (request 3), and done(token) (event 0).
const wl_message kTokenRequests[] = {{"set_serial", "uo", nullptr},
                                     {"set_app_id", "s", nullptr},
                                     {"set_surface", "o", nullptr},
                                     {"commit", "", nullptr}};
const wl_message kTokenEvents[] = {{"done", "s", nullptr}};
const wl_interface kToken{"xdg_activation_token_v1", 1, 4, kTokenRequests, 1, kTokenEvents};
constexpr uint32_t kCommit = 3;
// xdg_activation_v1: get_activation_token(id: new xdg_activation_token_v1) (request 1).
const wl_interface* kGetTokenTypes[] = {&kToken};
const wl_message kActivationRequests[] = {{"destroy", "", nullptr},
                                          {"get_activation_token", "n", kGetTokenTypes}};
const wl_interface kActivation{kActivationName, 1, 2, kActivationRequests, 0, nullptr};
constexpr uint32_t kGetActivationToken = 1;

wl_proxy* activation = nullptr;
std::string token;
bool done = false;

void Announced(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  if (std::strcmp(interface, kActivationName) == 0) {
    activation = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &kActivation, 1));
  }
}
void Withdrawn(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry{Announced, Withdrawn};

void Done(void*, wl_proxy*, const char* given) {
  token = given;
  done = true;
}
// The token's listener: its one event's handler.
void (*const kTokenListener[])() = {reinterpret_cast<void (*)()>(Done)};

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "activation_token: no Wayland display\n");
    return 1;
  }
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistry, nullptr);
  wl_display_roundtrip(display);
  if (activation == nullptr) {
    std::fprintf(stderr, "activation_token: the compositor offers no %s\n", kActivationName);
    return 1;
  }
  wl_proxy* request =
      wl_proxy_marshal_constructor(activation, kGetActivationToken, &kToken, nullptr);
  wl_proxy_add_listener(request, const_cast<void (**)()>(kTokenListener), nullptr);
  wl_proxy_marshal(request, kCommit);
  while (!done && wl_display_dispatch(display) != -1) {
  }
  wl_proxy_destroy(request);
  wl_proxy_destroy(activation);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  if (!done) return 1;
  std::printf("%s\n", token.c_str());
  return 0;
}
