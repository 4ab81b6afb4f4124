// SPDX-License-Identifier: GPL-2.0-or-later
// The seat of TomeRack's own toplevel: its keys and pointer as SDL's events, made as
// SDL's Wayland window makes them, so that the window's input (input.cpp) takes them as
// it takes SDL's. A key is named by the symbol its keymap gives it unshifted, as SDL
// names it: a virtual keyboard's keymap puts its symbols on keys of its own choosing.
// The modifiers are the keymap's state (SDL_SetModState), Alt both Alts as SDL has it;
// a held key repeats at the compositor's rate; the program draws its own pointer, and the
// compositor's cursor is hidden over the window.
#include <SDL.h>
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <sys/timerfd.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "sdl/wayland/toplevel.h"

namespace sdl {

namespace {

// The keys the window's input names, by their unshifted symbols; the keypad's under
// NumLock's symbols and without. SDL's scan codes for them, which its table of keys
// (input.cpp) is in.
struct KeyOfSymbol {
  xkb_keysym_t symbol;
  SDL_Scancode scancode;
};
constexpr KeyOfSymbol kKeys[] = {
    {XKB_KEY_Return, SDL_SCANCODE_RETURN},
    {XKB_KEY_KP_Enter, SDL_SCANCODE_KP_ENTER},
    {XKB_KEY_Escape, SDL_SCANCODE_ESCAPE},
    {XKB_KEY_Tab, SDL_SCANCODE_TAB},
    {XKB_KEY_BackSpace, SDL_SCANCODE_BACKSPACE},
    {XKB_KEY_Left, SDL_SCANCODE_LEFT},
    {XKB_KEY_Right, SDL_SCANCODE_RIGHT},
    {XKB_KEY_Up, SDL_SCANCODE_UP},
    {XKB_KEY_Down, SDL_SCANCODE_DOWN},
    {XKB_KEY_Home, SDL_SCANCODE_HOME},
    {XKB_KEY_End, SDL_SCANCODE_END},
    {XKB_KEY_Insert, SDL_SCANCODE_INSERT},
    {XKB_KEY_Delete, SDL_SCANCODE_DELETE},
    {XKB_KEY_Prior, SDL_SCANCODE_PAGEUP},
    {XKB_KEY_Next, SDL_SCANCODE_PAGEDOWN},
    {XKB_KEY_KP_7, SDL_SCANCODE_KP_7},
    {XKB_KEY_KP_Home, SDL_SCANCODE_KP_7},
    {XKB_KEY_KP_8, SDL_SCANCODE_KP_8},
    {XKB_KEY_KP_Up, SDL_SCANCODE_KP_8},
    {XKB_KEY_KP_9, SDL_SCANCODE_KP_9},
    {XKB_KEY_KP_Prior, SDL_SCANCODE_KP_9},
    {XKB_KEY_KP_4, SDL_SCANCODE_KP_4},
    {XKB_KEY_KP_Left, SDL_SCANCODE_KP_4},
    {XKB_KEY_KP_5, SDL_SCANCODE_KP_5},
    {XKB_KEY_KP_Begin, SDL_SCANCODE_KP_5},
    {XKB_KEY_KP_6, SDL_SCANCODE_KP_6},
    {XKB_KEY_KP_Right, SDL_SCANCODE_KP_6},
    {XKB_KEY_KP_1, SDL_SCANCODE_KP_1},
    {XKB_KEY_KP_End, SDL_SCANCODE_KP_1},
    {XKB_KEY_KP_2, SDL_SCANCODE_KP_2},
    {XKB_KEY_KP_Down, SDL_SCANCODE_KP_2},
    {XKB_KEY_KP_3, SDL_SCANCODE_KP_3},
    {XKB_KEY_KP_Next, SDL_SCANCODE_KP_3},
    {XKB_KEY_KP_0, SDL_SCANCODE_KP_0},
    {XKB_KEY_KP_Insert, SDL_SCANCODE_KP_0},
    {XKB_KEY_KP_Decimal, SDL_SCANCODE_KP_PERIOD},
    {XKB_KEY_KP_Delete, SDL_SCANCODE_KP_PERIOD},
    {XKB_KEY_Alt_L, SDL_SCANCODE_LALT},
    {XKB_KEY_Alt_R, SDL_SCANCODE_RALT},
    {XKB_KEY_ISO_Level3_Shift, SDL_SCANCODE_RALT},
};
constexpr int kFunctionKeys = 12;

// The keymap's offset of its key codes from the kernel's, which the compositor sends.
constexpr uint32_t kKeymapOffset = 8;
// SDL's steps of the wheel: so many of the compositor's units each.
constexpr double kWheelStep = 10;
constexpr int64_t kNanosPerMilli = 1'000'000;

struct Seat {
  wl_seat* seat = nullptr;
  wl_keyboard* keyboard = nullptr;
  wl_pointer* pointer = nullptr;
  xkb_context* context = nullptr;
  xkb_keymap* keymap = nullptr;
  xkb_state* state = nullptr;
  xkb_compose_state* compose = nullptr;
  bool composeRead = false;
  // The keys down, by their keymap codes, let go of when the window loses the keyboard.
  std::vector<uint32_t> down;
  // The key that repeats (0: none), after the delay and at the rate the compositor tells.
  int repeatTimer = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  uint32_t repeating = 0;
  int32_t repeatRate = 25;
  int32_t repeatDelay = 600;
  // Whether the pointer is over the window (not another surface, such as the cursor's), its place
  // in the window's units, and the wheel's turn not yet a step.
  bool onWindow = false;
  // Whether the window has the keyboard: the focus a second start asks for.
  bool keyboardFocus = false;
  int x = 0;
  int y = 0;
  double wheel = 0;
  // The last key's or button's serial.
  uint32_t inputSerial = 0;
};
Seat seat;

void PushEvent(SDL_Event event) {
  SDL_PushEvent(&event);
}

// The key's symbol without modifiers, in the layout in use.
xkb_keysym_t PlainSymbol(uint32_t code) {
  const xkb_keysym_t* symbols = nullptr;
  const xkb_layout_index_t layout = xkb_state_key_get_layout(seat.state, code);
  if (xkb_keymap_key_get_syms_by_level(seat.keymap, code, layout, 0, &symbols) < 1) {
    return XKB_KEY_NoSymbol;
  }
  return symbols[0];
}

SDL_Scancode ScancodeOf(xkb_keysym_t symbol) {
  if (symbol >= XKB_KEY_F1 && symbol < XKB_KEY_F1 + kFunctionKeys) {
    return static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (symbol - XKB_KEY_F1));
  }
  for (const KeyOfSymbol& key : kKeys) {
    if (key.symbol == symbol) return key.scancode;
  }
  return SDL_SCANCODE_UNKNOWN;
}

// SDL's key code of a character key is its unshifted character.
SDL_Keycode KeycodeOf(xkb_keysym_t symbol) {
  const uint32_t character = xkb_keysym_to_utf32(symbol);
  return character >= ' ' && character <= '~' ? static_cast<SDL_Keycode>(character) : SDLK_UNKNOWN;
}

bool Active(const char* modifier) {
  return xkb_state_mod_name_is_active(seat.state, modifier, XKB_STATE_MODS_EFFECTIVE) > 0;
}

SDL_Keymod ModifiersOf() {
  int mod = KMOD_NONE;
  if (Active(XKB_MOD_NAME_SHIFT)) mod |= KMOD_LSHIFT;
  if (Active(XKB_MOD_NAME_CTRL)) mod |= KMOD_LCTRL;
  if (Active(XKB_MOD_NAME_ALT)) mod |= KMOD_ALT;
  if (Active(XKB_MOD_NAME_CAPS)) mod |= KMOD_CAPS;
  if (Active(XKB_MOD_NAME_NUM)) mod |= KMOD_NUM;
  return static_cast<SDL_Keymod>(mod);
}

void SendKey(uint32_t code, bool pressed, bool repeat) {
  const xkb_keysym_t plain = PlainSymbol(code);
  SDL_Event event{.type = static_cast<Uint32>(pressed ? SDL_KEYDOWN : SDL_KEYUP)};
  event.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.scancode = ScancodeOf(plain);
  event.key.keysym.sym = KeycodeOf(plain);
  event.key.keysym.mod = static_cast<Uint16>(SDL_GetModState());
  PushEvent(event);
}

// Dead keys and the compose key, by the locale's table, read at the first key typed.
xkb_compose_state* Compose() {
  if (seat.composeRead) return seat.compose;
  seat.composeRead = true;
  const char* locale = "C";
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = SDL_getenv(variable);
    if (value != nullptr && *value != '\0') {
      locale = value;
      break;
    }
  }
  xkb_compose_table* table =
      xkb_compose_table_new_from_locale(seat.context, locale, XKB_COMPOSE_COMPILE_NO_FLAGS);
  if (table == nullptr) return nullptr;
  seat.compose = xkb_compose_state_new(table, XKB_COMPOSE_STATE_NO_FLAGS);
  xkb_compose_table_unref(table);
  return seat.compose;
}

// The symbol's text into `text`, as the compose sequence under way leaves it: none while
// the sequence goes on or once it is cancelled, the sequence's when it is complete.
void ComposedText(xkb_keysym_t symbol, char* text, size_t size) {
  xkb_compose_state* compose = Compose();
  text[0] = '\0';
  if (compose == nullptr || xkb_compose_state_feed(compose, symbol) != XKB_COMPOSE_FEED_ACCEPTED) {
    xkb_keysym_to_utf8(symbol, text, size);
    return;
  }
  switch (xkb_compose_state_get_status(compose)) {
    case XKB_COMPOSE_NOTHING:
      xkb_keysym_to_utf8(symbol, text, size);
      return;
    case XKB_COMPOSE_COMPOSED:
      xkb_compose_state_get_utf8(compose, text, size);
      xkb_compose_state_reset(compose);
      return;
    case XKB_COMPOSE_CANCELLED:
      xkb_compose_state_reset(compose);
      return;
    case XKB_COMPOSE_COMPOSING:
      return;
  }
}

// The key's text, unless it is none or a control character; Ctrl takes it away.
void SendText(uint32_t code) {
  if ((SDL_GetModState() & KMOD_CTRL) != 0) return;
  SDL_Event event{.type = SDL_TEXTINPUT};
  ComposedText(xkb_state_key_get_one_sym(seat.state, code), event.text.text,
               sizeof event.text.text);
  const auto first = static_cast<unsigned char>(event.text.text[0]);
  if (first < ' ' || first == 0x7F) return;
  PushEvent(event);
}

void Arm(uint32_t code) {
  seat.repeating = code;
  itimerspec when{};
  if (code != 0 && seat.repeatRate > 0) {
    when.it_value.tv_nsec = int64_t{seat.repeatDelay} * kNanosPerMilli;
    when.it_interval.tv_nsec = 1000 * kNanosPerMilli / seat.repeatRate;
    when.it_value.tv_sec = when.it_value.tv_nsec / (1000 * kNanosPerMilli);
    when.it_value.tv_nsec %= 1000 * kNanosPerMilli;
  }
  timerfd_settime(seat.repeatTimer, 0, &when, nullptr);
}

void ForgetKeymap() {
  if (seat.state != nullptr) xkb_state_unref(seat.state);
  if (seat.keymap != nullptr) xkb_keymap_unref(seat.keymap);
  seat.state = nullptr;
  seat.keymap = nullptr;
}

// The keymap's text, which ends at its first NUL or its size.
void Keymap(void*, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
  void* text = MAP_FAILED;
  if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
    text = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  }
  ::close(fd);
  if (text == MAP_FAILED) return;
  const char* chars = static_cast<const char*>(text);
  xkb_keymap* keymap =
      xkb_keymap_new_from_buffer(seat.context, chars, strnlen(chars, size),
                                 XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
  ::munmap(text, size);
  if (keymap == nullptr) return;
  ForgetKeymap();
  seat.keymap = keymap;
  seat.state = xkb_state_new(keymap);
}

void Entered(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {
  seat.keyboardFocus = true;
}

// What is held stops as the keyboard goes elsewhere, as SDL lets go of its keys.
void Left(void*, wl_keyboard*, uint32_t, wl_surface*) {
  seat.keyboardFocus = false;
  Arm(0);
  if (seat.state == nullptr) return;
  for (const uint32_t code : seat.down) SendKey(code, false, false);
  seat.down.clear();
  SDL_SetModState(KMOD_NONE);
}

void Key(void*, wl_keyboard*, uint32_t serial, uint32_t, uint32_t key, uint32_t state) {
  seat.inputSerial = serial;
  if (seat.state == nullptr) return;
  const uint32_t code = key + kKeymapOffset;
  const bool pressed = state == WL_KEYBOARD_KEY_STATE_PRESSED;
  std::erase(seat.down, code);
  if (pressed) seat.down.push_back(code);
  SendKey(code, pressed, false);
  if (pressed) {
    SendText(code);
    if (xkb_keymap_key_repeats(seat.keymap, code) != 0) Arm(code);
  } else if (code == seat.repeating) {
    Arm(0);
  }
}

void Modifiers(void*, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked,
               uint32_t group) {
  if (seat.state == nullptr) return;
  xkb_state_update_mask(seat.state, depressed, latched, locked, 0, 0, group);
  SDL_SetModState(ModifiersOf());
}

void RepeatInfo(void*, wl_keyboard*, int32_t rate, int32_t delay) {
  seat.repeatRate = rate;
  seat.repeatDelay = delay;
}

const wl_keyboard_listener kKeyboard{Keymap, Entered, Left, Key, Modifiers, RepeatInfo};

void SendMotion() {
  SDL_Event event{.type = SDL_MOUSEMOTION};
  event.motion.x = seat.x;
  event.motion.y = seat.y;
  PushEvent(event);
}

void Moved(void*, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
  if (!seat.onWindow) return;
  seat.x = wl_fixed_to_int(x);
  seat.y = wl_fixed_to_int(y);
  SendMotion();
}

// The pointer is where it came in, as on SDL's window: a compositor may tell no motion
// until it moves again (mutter's nested backend tells none after an entry at all).
void PointerEntered(void*, wl_pointer* pointer, uint32_t serial, wl_surface* surface, wl_fixed_t x,
                    wl_fixed_t y) {
  seat.onWindow = surface == ToplevelSurface();
  if (!seat.onWindow) return;
  wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
  seat.x = wl_fixed_to_int(x);
  seat.y = wl_fixed_to_int(y);
  SendMotion();
}

void PointerLeft(void*, wl_pointer*, uint32_t, wl_surface*) {
  seat.onWindow = false;
}

void Pressed(void*, wl_pointer*, uint32_t serial, uint32_t, uint32_t button, uint32_t state) {
  seat.inputSerial = serial;
  if (!seat.onWindow) return;
  const Uint8 which = button == BTN_LEFT     ? SDL_BUTTON_LEFT
                      : button == BTN_MIDDLE ? SDL_BUTTON_MIDDLE
                      : button == BTN_RIGHT  ? SDL_BUTTON_RIGHT
                                             : 0;
  if (which == 0) return;
  const bool down = state == WL_POINTER_BUTTON_STATE_PRESSED;
  SDL_Event event{.type = static_cast<Uint32>(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP)};
  event.button.button = which;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  event.button.x = seat.x;
  event.button.y = seat.y;
  PushEvent(event);
}

// The wheel turned: up is SDL's positive steps, the compositor's negative units.
void Turned(void*, wl_pointer*, uint32_t, uint32_t axis, wl_fixed_t value) {
  if (!seat.onWindow || axis != WL_POINTER_AXIS_VERTICAL_SCROLL) return;
  seat.wheel -= wl_fixed_to_double(value) / kWheelStep;
  const auto steps = static_cast<int>(seat.wheel);
  if (steps == 0) return;
  seat.wheel -= steps;
  SDL_Event event{.type = SDL_MOUSEWHEEL};
  event.wheel.y = steps;
  PushEvent(event);
}

void Framed(void*, wl_pointer*) {}
void AxisSource(void*, wl_pointer*, uint32_t) {}
void AxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void AxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}

// The events of the seat's version; those of later ones never come.
const wl_pointer_listener kPointer{.enter = PointerEntered,
                                   .leave = PointerLeft,
                                   .motion = Moved,
                                   .button = Pressed,
                                   .axis = Turned,
                                   .frame = Framed,
                                   .axis_source = AxisSource,
                                   .axis_stop = AxisStop,
                                   .axis_discrete = AxisDiscrete,
                                   .axis_value120 = nullptr};

// The devices go by their release where the seat's version has it.
void ReleaseKeyboard() {
  if (wl_keyboard_get_version(seat.keyboard) >= WL_KEYBOARD_RELEASE_SINCE_VERSION) {
    wl_keyboard_release(seat.keyboard);
  } else {
    wl_keyboard_destroy(seat.keyboard);
  }
  seat.keyboard = nullptr;
}

void ReleasePointer() {
  if (wl_pointer_get_version(seat.pointer) >= WL_POINTER_RELEASE_SINCE_VERSION) {
    wl_pointer_release(seat.pointer);
  } else {
    wl_pointer_destroy(seat.pointer);
  }
  seat.pointer = nullptr;
}

void Capabilities(void*, wl_seat* handle, uint32_t capabilities) {
  const bool keys = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  const bool pointing = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
  if (keys && seat.keyboard == nullptr) {
    seat.keyboard = wl_seat_get_keyboard(handle);
    wl_keyboard_add_listener(seat.keyboard, &kKeyboard, nullptr);
  } else if (!keys && seat.keyboard != nullptr) {
    ReleaseKeyboard();
  }
  if (pointing && seat.pointer == nullptr) {
    seat.pointer = wl_seat_get_pointer(handle);
    wl_pointer_add_listener(seat.pointer, &kPointer, nullptr);
  } else if (!pointing && seat.pointer != nullptr) {
    ReleasePointer();
  }
}
void Named(void*, wl_seat*, const char*) {}
const wl_seat_listener kSeat{Capabilities, Named};

}  // namespace

// The first seat only: the one the compositor's user sits at.
bool BindSeatGlobal(wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  if (std::strcmp(interface, wl_seat_interface.name) != 0) return false;
  if (seat.seat != nullptr) return true;
  seat.context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  seat.seat = static_cast<wl_seat*>(
      wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, 5U)));
  wl_seat_add_listener(seat.seat, &kSeat, nullptr);
  return true;
}

wl_seat* BoundSeat() {
  return seat.seat;
}

bool ToplevelHasKeyboard() {
  return seat.keyboardFocus;
}

uint32_t LatestInputSerial() {
  return seat.inputSerial;
}

void CloseSeat() {
  Arm(0);
  if (seat.keyboard != nullptr) ReleaseKeyboard();
  if (seat.pointer != nullptr) ReleasePointer();
  if (seat.seat != nullptr && wl_seat_get_version(seat.seat) >= WL_SEAT_RELEASE_SINCE_VERSION) {
    wl_seat_release(seat.seat);
  } else if (seat.seat != nullptr) {
    wl_seat_destroy(seat.seat);
  }
  ForgetKeymap();
  if (seat.compose != nullptr) xkb_compose_state_unref(seat.compose);
  seat.compose = nullptr;
  seat.composeRead = false;
  if (seat.context != nullptr) xkb_context_unref(seat.context);
  seat.seat = nullptr;
  seat.context = nullptr;
  seat.down.clear();
  seat.inputSerial = 0;
}

int KeyRepeatDescriptor() {
  return seat.repeatTimer;
}

// A loaded machine may find several repeats due at once; each is a key of its own.
void RepeatKeys() {
  uint64_t due = 0;
  if (::read(seat.repeatTimer, &due, sizeof due) != sizeof due || seat.repeating == 0) return;
  for (uint64_t i = 0; i < due && seat.state != nullptr; ++i) {
    SendKey(seat.repeating, true, true);
    SendText(seat.repeating);
  }
}

}  // namespace sdl
