// The host's input: keys into the BIOS keyboard buffer, the pointer and its buttons
// into the mouse driver, the window's close into the end of the session.
#include <SDL.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string_view>

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/mouse.h"
#include "platform/program.h"
#include "platform/sdl/window.h"

namespace sdl {

namespace {

// When a row of the key table applies.
enum class When : uint8_t { Always, Ctrl, NumLockOff };

struct HostKey {
  SDL_Scancode scancode;
  When when;
  std::string_view name;
};

// The keys that type no text, by scan code so that the layout does not change them.
// The first row that applies wins: the Ctrl rows come before the plain ones. With
// NumLock off the keypad moves the cursor, as on the PC.
constexpr HostKey kHostKeys[] = {
    {SDL_SCANCODE_LEFT, When::Ctrl, "Ctrl+Left"},
    {SDL_SCANCODE_RIGHT, When::Ctrl, "Ctrl+Right"},
    {SDL_SCANCODE_END, When::Ctrl, "Ctrl+End"},
    {SDL_SCANCODE_HOME, When::Ctrl, "Ctrl+Home"},
    {SDL_SCANCODE_RETURN, When::Always, "Enter"},
    {SDL_SCANCODE_KP_ENTER, When::Always, "Enter"},
    {SDL_SCANCODE_ESCAPE, When::Always, "Esc"},
    {SDL_SCANCODE_TAB, When::Always, "Tab"},
    {SDL_SCANCODE_BACKSPACE, When::Always, "Backspace"},
    {SDL_SCANCODE_LEFT, When::Always, "Left"},
    {SDL_SCANCODE_RIGHT, When::Always, "Right"},
    {SDL_SCANCODE_UP, When::Always, "Up"},
    {SDL_SCANCODE_DOWN, When::Always, "Down"},
    {SDL_SCANCODE_HOME, When::Always, "Home"},
    {SDL_SCANCODE_END, When::Always, "End"},
    {SDL_SCANCODE_INSERT, When::Always, "Ins"},
    {SDL_SCANCODE_DELETE, When::Always, "Del"},
    {SDL_SCANCODE_PAGEUP, When::Always, "PgUp"},
    {SDL_SCANCODE_PAGEDOWN, When::Always, "PgDn"},
    {SDL_SCANCODE_F1, When::Always, "F1"},
    {SDL_SCANCODE_F2, When::Always, "F2"},
    {SDL_SCANCODE_F3, When::Always, "F3"},
    {SDL_SCANCODE_F4, When::Always, "F4"},
    {SDL_SCANCODE_F5, When::Always, "F5"},
    {SDL_SCANCODE_F6, When::Always, "F6"},
    {SDL_SCANCODE_F7, When::Always, "F7"},
    {SDL_SCANCODE_F8, When::Always, "F8"},
    {SDL_SCANCODE_F9, When::Always, "F9"},
    {SDL_SCANCODE_F10, When::Always, "F10"},
    {SDL_SCANCODE_F11, When::Always, "F11"},
    {SDL_SCANCODE_F12, When::Always, "F12"},
    {SDL_SCANCODE_KP_7, When::NumLockOff, "Home"},
    {SDL_SCANCODE_KP_8, When::NumLockOff, "Up"},
    {SDL_SCANCODE_KP_9, When::NumLockOff, "PgUp"},
    {SDL_SCANCODE_KP_4, When::NumLockOff, "Left"},
    {SDL_SCANCODE_KP_6, When::NumLockOff, "Right"},
    {SDL_SCANCODE_KP_1, When::NumLockOff, "End"},
    {SDL_SCANCODE_KP_2, When::NumLockOff, "Down"},
    {SDL_SCANCODE_KP_3, When::NumLockOff, "PgDn"},
    {SDL_SCANCODE_KP_0, When::NumLockOff, "Ins"},
    {SDL_SCANCODE_KP_PERIOD, When::NumLockOff, "Del"},
};

// Code page 437 from 128 on, as Unicode.
constexpr char32_t kUpperHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

constexpr char32_t kFirstPrintable = ' ';
constexpr char32_t kLastPrintable = '~';
constexpr uint8_t kFirstUpper = 128;

// The next character of UTF-8 text; SDL hands over well-formed text.
char32_t NextCodePoint(const char*& text) {
  const auto lead = static_cast<unsigned char>(*text++);
  int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  char32_t c = more > 0 ? lead & (0x3F >> more) : lead;
  for (; more > 0 && (*text & 0xC0) == 0x80; --more) c = c << 6 | (*text++ & 0x3F);
  return c;
}

std::optional<uint8_t> Cp437(char32_t c) {
  if (c >= kFirstPrintable && c <= kLastPrintable) return static_cast<uint8_t>(c);
  const auto* found = std::ranges::find(kUpperHalf, c);
  if (found == std::end(kUpperHalf)) return std::nullopt;
  return static_cast<uint8_t>(kFirstUpper + (found - std::begin(kUpperHalf)));
}

void OnText(const char* text) {
  while (*text != '\0') {
    const char32_t c = NextCodePoint(text);
    // With NumLock on, a keypad digit typed with Alt held also comes as text; it belongs
    // to the character code being typed.
    if (platform::AltHeld() && c >= '0' && c <= '9') continue;
    if (const auto character = Cp437(c)) platform::AddKey(platform::KeyOfCharacter(*character));
  }
}

bool Applies(When when, Uint16 mod) {
  switch (when) {
    case When::Ctrl:
      return (mod & KMOD_CTRL) != 0;
    case When::NumLockOff:
      return (mod & KMOD_NUM) == 0;
    case When::Always:
      break;
  }
  return true;
}

void OnNamedKey(const SDL_Keysym& keysym) {
  for (const HostKey& row : kHostKeys) {
    if (row.scancode != keysym.scancode || !Applies(row.when, keysym.mod)) continue;
    if (const auto key = platform::KeyByName(row.name)) platform::AddKey(*key);
    return;
  }
}

bool IsAlt(SDL_Scancode scancode) {
  return scancode == SDL_SCANCODE_LALT || scancode == SDL_SCANCODE_RALT;
}

// With Alt held the keypad digits spell a character code and Enter switches between
// window and full screen; the BIOS's codes for other Alt keys mean nothing to the program.
void OnAltKey(const SDL_KeyboardEvent& event) {
  if (event.repeat != 0) return;
  const SDL_Scancode scancode = event.keysym.scancode;
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_0) {
    // SDL numbers the keypad 1 to 9, then 0.
    platform::AltKeypadDigit(scancode == SDL_SCANCODE_KP_0 ? 0 : scancode - SDL_SCANCODE_KP_1 + 1);
  } else if (scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER) {
    ToggleFullscreen();
  }
}

void OnKeyDown(const SDL_KeyboardEvent& event) {
  if (IsAlt(event.keysym.scancode)) {
    if (event.repeat == 0) platform::AltDown();
  } else if (platform::AltHeld()) {
    OnAltKey(event);
  } else {
    OnNamedKey(event.keysym);
  }
}

void OnPointer(int x, int y) {
  int screenX = 0;
  int screenY = 0;
  PointerAt(x, y, screenX, screenY);
  platform::MouseMoved(screenX, screenY);
}

// Buttons SDL takes for held although they are up. The click on a book hides the window
// before its release, which then goes to another window; SDL drops the next press of the
// button as a repeat and reports only its release, which then stands for the press.
Uint32 stale = 0;

void OnButton(const SDL_MouseButtonEvent& event) {
  const Uint32 button = SDL_BUTTON(event.button);
  const bool swallowed = event.state == SDL_RELEASED && (stale & button) != 0;
  stale &= ~button;
  if (event.state == SDL_RELEASED && !swallowed) return;
  OnPointer(event.x, event.y);
  if (event.button == SDL_BUTTON_LEFT) platform::MousePressed(platform::Button::Left);
  if (event.button == SDL_BUTTON_RIGHT) platform::MousePressed(platform::Button::Right);
}

void OnWindow(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_SHOWN:
      stale = SDL_GetMouseState(nullptr, nullptr) & ~SDL_GetGlobalMouseState(nullptr, nullptr);
      Invalidate();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
      Invalidate();
      break;
    default:
      break;
  }
}

// Hands one event to the keyboard, the mouse or the window; true when the window was closed.
bool Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_TEXTINPUT:
      OnText(event.text.text);
      break;
    case SDL_KEYDOWN:
      OnKeyDown(event.key);
      break;
    case SDL_KEYUP:
      if (IsAlt(event.key.keysym.scancode)) platform::AltUp();
      break;
    case SDL_MOUSEMOTION:
      OnPointer(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      OnButton(event.button);
      break;
    case SDL_WINDOWEVENT:
      OnWindow(event.window);
      break;
    case SDL_QUIT:
      return true;
    default:
      break;
  }
  return false;
}

// The first event before the deadline; false when the deadline came first.
bool WaitEvent(int64_t deadline, SDL_Event& event) {
  if (deadline < 0) return SDL_WaitEvent(&event) != 0;
  const int64_t left = deadline - backend::Now();
  if (left <= 0) return SDL_PollEvent(&event) != 0;
  // Rounded up: waking before the deadline would only bring the caller straight back.
  const int64_t millis = std::min<int64_t>((left + 999) / 1000, INT_MAX);
  return SDL_WaitEventTimeout(&event, static_cast<int>(millis)) != 0;
}

}  // namespace

}  // namespace sdl

namespace backend {

void WaitForInput(int64_t deadline) {
  const int64_t blink = sdl::NextBlinkChange();
  if (blink >= 0 && (deadline < 0 || blink < deadline)) deadline = blink;
  SDL_Event event;
  if (!sdl::WaitEvent(deadline, event)) return;
  // Every pending event is handled before the close ends the run, so none is left half done.
  bool closed = false;
  do {
    closed = sdl::Handle(event) || closed;
  } while (SDL_PollEvent(&event) != 0);
  if (closed) platform::Quit();
}

}  // namespace backend
