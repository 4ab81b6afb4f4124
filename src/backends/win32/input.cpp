// SPDX-License-Identifier: GPL-2.0-or-later
// The host's input: keys into the BIOS keyboard buffer, the pointer and its buttons into
// the mouse driver, the window's close into the end of the session. Windows hands over
// the PC's own scan codes (set 1, the grey keys marked as extended), so the key table
// names keys by them.
#include <windows.h>

#include <algorithm>
#include <climits>
#include <string_view>

#include "backend.h"
#include "input/keyboard.h"
#include "input/keys.h"
#include "input/mouse.h"
#include "input/router.h"
#include "present/frame.h"
#include "runtime/program.h"
#include "runtime/session.h"
#include "win32/window.h"

namespace win32 {

namespace {

// When a row of the key table applies.
enum class When : uint8_t { Always, Ctrl, NumLockOff };

struct HostKey {
  uint8_t scan;
  bool extended;
  When when;
  std::string_view name;
};

// The keys that type no text. The first row that applies wins: the Ctrl rows come
// before the plain ones. With NumLock off the keypad moves the cursor, as on the PC.
constexpr HostKey kHostKeys[] = {
    {0x4B, true, When::Ctrl, "Ctrl+Left"},    {0x4D, true, When::Ctrl, "Ctrl+Right"},
    {0x4F, true, When::Ctrl, "Ctrl+End"},     {0x47, true, When::Ctrl, "Ctrl+Home"},
    {0x1C, false, When::Always, "Enter"},     {0x1C, true, When::Always, "Enter"},
    {0x01, false, When::Always, "Esc"},       {0x0F, false, When::Always, "Tab"},
    {0x0E, false, When::Always, "Backspace"}, {0x4B, true, When::Always, "Left"},
    {0x4D, true, When::Always, "Right"},      {0x48, true, When::Always, "Up"},
    {0x50, true, When::Always, "Down"},       {0x47, true, When::Always, "Home"},
    {0x4F, true, When::Always, "End"},        {0x52, true, When::Always, "Ins"},
    {0x53, true, When::Always, "Del"},        {0x49, true, When::Always, "PgUp"},
    {0x51, true, When::Always, "PgDn"},       {0x3B, false, When::Always, "F1"},
    {0x3C, false, When::Always, "F2"},        {0x3D, false, When::Always, "F3"},
    {0x3E, false, When::Always, "F4"},        {0x3F, false, When::Always, "F5"},
    {0x40, false, When::Always, "F6"},        {0x41, false, When::Always, "F7"},
    {0x42, false, When::Always, "F8"},        {0x43, false, When::Always, "F9"},
    {0x44, false, When::Always, "F10"},       {0x57, false, When::Always, "F11"},
    {0x58, false, When::Always, "F12"},       {0x47, false, When::NumLockOff, "Home"},
    {0x48, false, When::NumLockOff, "Up"},    {0x49, false, When::NumLockOff, "PgUp"},
    {0x4B, false, When::NumLockOff, "Left"},  {0x4D, false, When::NumLockOff, "Right"},
    {0x4F, false, When::NumLockOff, "End"},   {0x50, false, When::NumLockOff, "Down"},
    {0x51, false, When::NumLockOff, "PgDn"},  {0x52, false, When::NumLockOff, "Ins"},
    {0x53, false, When::NumLockOff, "Del"},
};

// The keypad's digits by scan code, 0 to 9: they spell a character code while Alt is held.
constexpr uint8_t kKeypadDigits[] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};

constexpr uint8_t kFirstPrintable = ' ';

// The window was closed; the session ends once the waiting messages are handled.
bool closed = false;
// Windows composes Alt and keypad digits into a character of its own when Alt goes up;
// the keyboard buffer has it already, from the digits, so that character is dropped.
bool composed = false;

struct KeyFlags {
  uint8_t scan;
  bool extended;
  bool repeat;
};

KeyFlags FlagsOf(LPARAM lparam) {
  return {static_cast<uint8_t>(lparam >> 16 & 0xFF), (lparam >> 24 & 1) != 0,
          (lparam >> 30 & 1) != 0};
}

bool Applies(When when) {
  switch (when) {
    case When::Ctrl:
      return (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    case When::NumLockOff:
      return (GetKeyState(VK_NUMLOCK) & 1) == 0;
    case When::Always:
      break;
  }
  return true;
}

void OnNamedKey(machine::Router& router, const KeyFlags& key) {
  for (const HostKey& row : kHostKeys) {
    if (row.scan != key.scan || row.extended != key.extended || !Applies(row.when)) continue;
    router.RouteNamedKey(row.name);
    return;
  }
}

// With Alt held the keypad digits spell a character code and Enter switches between
// window and full screen; the BIOS's codes for other Alt keys mean nothing to the program.
void OnAltKey(const KeyFlags& key) {
  if (key.repeat) return;
  if (!key.extended) {
    const auto* digit = std::ranges::find(kKeypadDigits, key.scan);
    if (digit != std::end(kKeypadDigits)) {
      machine::AltKeypadDigit(static_cast<int>(digit - std::begin(kKeypadDigits)));
      composed = true;
      return;
    }
  }
  if (key.scan == 0x1C) ToggleFullscreen();
}

void OnKeyDown(machine::Router& router, WPARAM virtualKey, LPARAM lparam) {
  const KeyFlags key = FlagsOf(lparam);
  if (virtualKey == VK_MENU) {
    if (!key.repeat) machine::AltDown();
  } else if (machine::AltHeld()) {
    OnAltKey(key);
  } else {
    composed = false;
    OnNamedKey(router, key);
  }
}

void OnCharacter(machine::Router& router, WPARAM unit) {
  const auto character = static_cast<char32_t>(unit);
  if (composed || character < kFirstPrintable) return;
  // With NumLock on, a keypad digit typed with Alt held also comes as a character; it
  // belongs to the code being typed.
  if (machine::AltHeld()) return;
  router.RouteCharacter(character);
}

void OnPointer(LPARAM lparam) {
  int screenX = 0;
  int screenY = 0;
  PointerAt(static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam)), screenX,
            screenY);
  machine::MouseMoved(screenX, screenY);
}

void OnButton(machine::Button button, LPARAM lparam) {
  OnPointer(lparam);
  machine::MousePressed(button);
}

// Set by Wake, from any thread; the wait ends at it.
HANDLE Woken() {
  static const HANDLE woken = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  return woken;
}

// The first message before the deadline or a wake, taken from the queue; false when the
// deadline or the wake came first, or a sent message asked to close. The wait sleeps: it
// ends only for one of these. A sent message (SendMessage's, as a WM_CLOSE from another
// program) is no message of the queue: the peek hands it to the window at once.
bool WaitMessage(int64_t deadline, MSG& message) {
  const HANDLE woken = Woken();
  while (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (closed) return false;
    DWORD millis = INFINITE;
    if (deadline >= 0) {
      const int64_t left = deadline - backend::Now();
      if (left <= 0) return false;
      // Rounded up: waking before the deadline would only bring the caller straight back.
      millis = static_cast<DWORD>(std::min<int64_t>((left + 999) / 1000, INFINITE - 1));
    }
    const DWORD ended = MsgWaitForMultipleObjectsEx(woken != nullptr ? 1 : 0, &woken, millis,
                                                    QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (woken != nullptr && ended == WAIT_OBJECT_0) return false;
  }
  return true;
}

// The session waiting for input is the window's user data while WaitForInput dispatches.
class Waiting {
 public:
  explicit Waiting(machine::Session& session) {
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&session));
  }
  ~Waiting() { SetWindowLongPtrW(window, GWLP_USERDATA, 0); }
  Waiting(const Waiting&) = delete;
  Waiting& operator=(const Waiting&) = delete;
};

machine::Router* WaitingRouter() {
  auto* session = reinterpret_cast<machine::Session*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  return session != nullptr ? &session->TheRouter() : nullptr;
}

void Dispatch(const MSG& message) {
  if (message.message == WM_QUIT) {
    closed = true;
    return;
  }
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

}  // namespace

bool HandleInput(UINT message, WPARAM wparam, LPARAM lparam) {
  machine::Router* router = WaitingRouter();
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // Alt+F4 closes the window, as everywhere on Windows.
      if (message == WM_SYSKEYDOWN && wparam == VK_F4) return false;
      if (router != nullptr) OnKeyDown(*router, wparam, lparam);
      return true;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (wparam == VK_MENU) machine::AltUp();
      // Alt alone would open the window's menu and hold the program in its loop.
      return true;
    case WM_CHAR:
      if (router != nullptr) OnCharacter(*router, wparam);
      return true;
    case WM_SYSCHAR:
      return true;
    case WM_MOUSEMOVE:
      OnPointer(lparam);
      return true;
    case WM_LBUTTONDOWN:
      OnButton(machine::Button::Left, lparam);
      return true;
    case WM_RBUTTONDOWN:
      OnButton(machine::Button::Right, lparam);
      return true;
    case WM_CLOSE:
      closed = true;
      return true;
    default:
      return false;
  }
}

bool CloseRequested() {
  return closed;
}

}  // namespace win32

namespace win32 {

void WaitForInput(int64_t deadline, machine::Session& session) {
  const win32::Waiting waiting(session);
  const int64_t blink = machine::NextBlinkChange();
  if (blink >= 0 && (deadline < 0 || blink < deadline)) deadline = blink;
  MSG message;
  // Every waiting message is handled before the close ends the run, so none is left half
  // done.
  if (win32::WaitMessage(deadline, message)) {
    do {
      win32::Dispatch(message);
    } while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  }
  if (win32::CloseRequested()) machine::Quit();
}

void Wake() {
  if (const HANDLE woken = win32::Woken()) SetEvent(woken);
}

}  // namespace win32
