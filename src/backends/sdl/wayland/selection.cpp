// SPDX-License-Identifier: GPL-2.0-or-later
// The desktop's text for the program's own toplevel on Wayland: the clipboard (the data
// device's selection) and the primary selection (what was last selected), as the
// compositor offers them to the window that has the keyboard. The text is read from the
// program that holds it through a pipe, in the first of the types it offers that is text.
// The console's selection is offered to them in turn, as the clipboard and the primary
// selection of the window's own, each held until another program's or a newer one takes
// its place; while the window holds one, its pastes take the text as it is.
#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "sdl/primary-selection-unstable-v1-client-protocol.h"
#include "sdl/wayland/answer.h"
#include "sdl/wayland/toplevel.h"

namespace sdl {

namespace {

// The text types, the best first.
constexpr std::array<std::string_view, 4> kTextTypes{"text/plain;charset=utf-8", "UTF8_STRING",
                                                     "text/plain", "STRING"};
// The types the window offers its text in, as terminals offer theirs: X's among them, for
// the programs that Xwayland serves.
constexpr std::array<const char*, 5> kOfferedTypes{"text/plain;charset=utf-8", "UTF8_STRING",
                                                   "text/plain", "TEXT", "STRING"};
// How long the holder may take to answer, and at most how much of its text is taken.
constexpr int kAnswerMs = 1000;
constexpr size_t kMostText = 1 << 20;

// What an offer is of: the index of its best text type, kTextTypes.size() for none.
struct Offered {
  size_t type = kTextTypes.size();
};

void Typed(Offered& offered, const char* type) {
  for (size_t i = 0; i < offered.type; ++i) {
    if (kTextTypes[i] == type) offered.type = i;
  }
}

// A selection the window holds: its source and the text it gives.
template <typename Source>
struct Held {
  Source* source = nullptr;
  std::string text;
};

struct Selection {
  wl_display* display = nullptr;
  wl_data_device_manager* manager = nullptr;
  wl_data_device* device = nullptr;
  wl_data_offer* clipboard = nullptr;
  zwp_primary_selection_device_manager_v1* primaryManager = nullptr;
  zwp_primary_selection_device_v1* primaryDevice = nullptr;
  zwp_primary_selection_offer_v1* primary = nullptr;
  Held<wl_data_source> heldClipboard;
  Held<zwp_primary_selection_source_v1> heldPrimary;
};
Selection selection;

void DataTyped(void* data, wl_data_offer*, const char* type) {
  Typed(*static_cast<Offered*>(data), type);
}
void DataActions(void*, wl_data_offer*, uint32_t) {}
const wl_data_offer_listener kDataOffer{DataTyped, DataActions, DataActions};

void PrimaryTyped(void* data, zwp_primary_selection_offer_v1*, const char* type) {
  Typed(*static_cast<Offered*>(data), type);
}
const zwp_primary_selection_offer_v1_listener kPrimaryOffer{PrimaryTyped};

void DataOffered(void*, wl_data_device*, wl_data_offer* offer) {
  wl_data_offer_add_listener(offer, &kDataOffer, new Offered);
}

void ForgetDataOffer(wl_data_offer* offer) {
  if (offer == nullptr) return;
  delete static_cast<Offered*>(wl_data_offer_get_user_data(offer));
  wl_data_offer_destroy(offer);
}

// A dragged offer is of no use to the window: it takes no drops.
void DragEntered(void*, wl_data_device*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t,
                 wl_data_offer* offer) {
  ForgetDataOffer(offer);
}
void DragLeft(void*, wl_data_device*) {}
void DragMoved(void*, wl_data_device*, uint32_t, wl_fixed_t, wl_fixed_t) {}

void ClipboardSelected(void*, wl_data_device*, wl_data_offer* offer) {
  ForgetDataOffer(selection.clipboard);
  selection.clipboard = offer;
}
const wl_data_device_listener kDataDevice{DataOffered, DragEntered, DragLeft,
                                          DragMoved,   DragLeft,    ClipboardSelected};

void PrimaryOffered(void*, zwp_primary_selection_device_v1*,
                    zwp_primary_selection_offer_v1* offer) {
  zwp_primary_selection_offer_v1_add_listener(offer, &kPrimaryOffer, new Offered);
}

void ForgetPrimaryOffer(zwp_primary_selection_offer_v1* offer) {
  if (offer == nullptr) return;
  delete static_cast<Offered*>(zwp_primary_selection_offer_v1_get_user_data(offer));
  zwp_primary_selection_offer_v1_destroy(offer);
}

void PrimarySelected(void*, zwp_primary_selection_device_v1*,
                     zwp_primary_selection_offer_v1* offer) {
  ForgetPrimaryOffer(selection.primary);
  selection.primary = offer;
}
const zwp_primary_selection_device_v1_listener kPrimaryDevice{PrimaryOffered, PrimarySelected};

// The holder's answer, up to its end, its first NUL or the most taken; what came before
// the holder stopped answering in time.
std::string ReadAnswer(int fd) {
  std::string text;
  char chunk[4096];
  pollfd answer{fd, POLLIN, 0};
  while (text.size() < kMostText && ::poll(&answer, 1, kAnswerMs) > 0) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got <= 0) break;
    text.append(chunk, static_cast<size_t>(got));
  }
  text.resize(std::min(text.size(), kMostText));
  return text.substr(0, text.find('\0'));
}

// Asks by `receive` (into the pipe's end it is given) for the text of the type.
template <typename Receive>
char* TextOf(const Offered* offered, Receive receive) {
  if (offered == nullptr || offered->type == kTextTypes.size()) return SDL_strdup("");
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return SDL_strdup("");
  receive(std::string(kTextTypes[offered->type]).c_str(), ends[1]);
  ::close(ends[1]);
  wl_display_flush(selection.display);
  const std::string text = ReadAnswer(ends[0]);
  ::close(ends[0]);
  return SDL_strdup(text.c_str());
}

// The window's source no longer: another program's selection, or none, in its place.
template <typename Source>
void LetGo(Held<Source>& held, void (*destroy)(Source*)) {
  if (held.source != nullptr) destroy(held.source);
  held = {};
}

// The source in place of the window's last, whose events then never come.
template <typename Source>
void Hold(Held<Source>& held, Source* source, std::string_view utf8, void (*destroy)(Source*)) {
  LetGo(held, destroy);
  held = {source, std::string(utf8)};
}

void ClipboardTargeted(void*, wl_data_source*, const char*) {}
void ClipboardAsked(void*, wl_data_source*, const char*, int32_t fd) {
  Answer(fd, selection.heldClipboard.text);
}
void ClipboardCancelled(void*, wl_data_source*) {
  LetGo(selection.heldClipboard, wl_data_source_destroy);
}
void ClipboardDropped(void*, wl_data_source*) {}
void ClipboardActed(void*, wl_data_source*, uint32_t) {}
// A drag's events never come: the source is the clipboard's only.
const wl_data_source_listener kClipboardSource{ClipboardTargeted,  ClipboardAsked,
                                               ClipboardCancelled, ClipboardDropped,
                                               ClipboardDropped,   ClipboardActed};

void PrimaryAsked(void*, zwp_primary_selection_source_v1*, const char*, int32_t fd) {
  Answer(fd, selection.heldPrimary.text);
}
void PrimaryCancelled(void*, zwp_primary_selection_source_v1*) {
  LetGo(selection.heldPrimary, zwp_primary_selection_source_v1_destroy);
}
const zwp_primary_selection_source_v1_listener kPrimarySource{PrimaryAsked, PrimaryCancelled};

// The compositor takes a selection only with the serial of an input event it sent.
void OfferClipboard(std::string_view utf8) {
  Selection& s = selection;
  if (s.device == nullptr) return;
  wl_data_source* source = wl_data_device_manager_create_data_source(s.manager);
  wl_data_source_add_listener(source, &kClipboardSource, nullptr);
  for (const char* type : kOfferedTypes) wl_data_source_offer(source, type);
  wl_data_device_set_selection(s.device, source, LatestInputSerial());
  Hold(s.heldClipboard, source, utf8, wl_data_source_destroy);
}

void OfferPrimary(std::string_view utf8) {
  Selection& s = selection;
  if (s.primaryDevice == nullptr) return;
  zwp_primary_selection_source_v1* source =
      zwp_primary_selection_device_manager_v1_create_source(s.primaryManager);
  zwp_primary_selection_source_v1_add_listener(source, &kPrimarySource, nullptr);
  for (const char* type : kOfferedTypes) zwp_primary_selection_source_v1_offer(source, type);
  zwp_primary_selection_device_v1_set_selection(s.primaryDevice, source, LatestInputSerial());
  Hold(s.heldPrimary, source, utf8, zwp_primary_selection_source_v1_destroy);
}

void MakeDevices(wl_seat* seat) {
  Selection& s = selection;
  if (s.manager != nullptr && s.device == nullptr && seat != nullptr) {
    s.device = wl_data_device_manager_get_data_device(s.manager, seat);
    wl_data_device_add_listener(s.device, &kDataDevice, nullptr);
  }
  if (s.primaryManager != nullptr && s.primaryDevice == nullptr && seat != nullptr) {
    s.primaryDevice = zwp_primary_selection_device_manager_v1_get_device(s.primaryManager, seat);
    zwp_primary_selection_device_v1_add_listener(s.primaryDevice, &kPrimaryDevice, nullptr);
  }
}

}  // namespace

bool BindSelectionGlobal(wl_display* display, wl_registry* registry, uint32_t name,
                         const char* interface, uint32_t version) {
  Selection& s = selection;
  s.display = display;
  if (std::strcmp(interface, wl_data_device_manager_interface.name) == 0) {
    s.manager = static_cast<wl_data_device_manager*>(
        wl_registry_bind(registry, name, &wl_data_device_manager_interface, std::min(version, 3U)));
  } else if (std::strcmp(interface, zwp_primary_selection_device_manager_v1_interface.name) == 0) {
    s.primaryManager = static_cast<zwp_primary_selection_device_manager_v1*>(
        wl_registry_bind(registry, name, &zwp_primary_selection_device_manager_v1_interface, 1));
  } else {
    return false;
  }
  return true;
}

void FollowSelections(wl_seat* seat) {
  MakeDevices(seat);
}

void CloseSelections() {
  Selection& s = selection;
  LetGo(s.heldClipboard, wl_data_source_destroy);
  LetGo(s.heldPrimary, zwp_primary_selection_source_v1_destroy);
  ForgetDataOffer(s.clipboard);
  ForgetPrimaryOffer(s.primary);
  if (s.device != nullptr &&
      wl_data_device_get_version(s.device) >= WL_DATA_DEVICE_RELEASE_SINCE_VERSION) {
    wl_data_device_release(s.device);
  } else if (s.device != nullptr) {
    wl_data_device_destroy(s.device);
  }
  if (s.manager != nullptr) wl_data_device_manager_destroy(s.manager);
  if (s.primaryDevice != nullptr) zwp_primary_selection_device_v1_destroy(s.primaryDevice);
  if (s.primaryManager != nullptr)
    zwp_primary_selection_device_manager_v1_destroy(s.primaryManager);
  s = {};
}

void OfferToplevelSelection(std::string_view utf8, bool toClipboard) {
  if (toClipboard) {
    OfferClipboard(utf8);
  } else {
    OfferPrimary(utf8);
  }
  wl_display_flush(selection.display);
}

// The window's own text is its own to give: asked of the compositor, it would be asked of
// the window itself, which waits for the answer instead of giving it.
char* ToplevelClipboardText() {
  if (selection.heldClipboard.source != nullptr) {
    return SDL_strdup(selection.heldClipboard.text.c_str());
  }
  wl_data_offer* offer = selection.clipboard;
  const auto* offered =
      offer == nullptr ? nullptr : static_cast<const Offered*>(wl_data_offer_get_user_data(offer));
  return TextOf(offered,
                [offer](const char* type, int fd) { wl_data_offer_receive(offer, type, fd); });
}

char* ToplevelPrimarySelectionText() {
  if (selection.heldPrimary.source != nullptr) {
    return SDL_strdup(selection.heldPrimary.text.c_str());
  }
  zwp_primary_selection_offer_v1* offer = selection.primary;
  const auto* offered =
      offer == nullptr
          ? nullptr
          : static_cast<const Offered*>(zwp_primary_selection_offer_v1_get_user_data(offer));
  return TextOf(offered, [offer](const char* type, int fd) {
    zwp_primary_selection_offer_v1_receive(offer, type, fd);
  });
}

}  // namespace sdl
