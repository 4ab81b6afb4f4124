// SPDX-License-Identifier: GPL-2.0-or-later
// The host's input: keys into the BIOS keyboard buffer, the pointer and its buttons
// into the mouse driver, the window's close into the end of the session.
#include <SDL.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>

#include "backend.h"
#include "console/console.h"
#include "input/keyboard.h"
#include "input/keys.h"
#include "input/mouse.h"
#include "input/router.h"
#include "present/frame.h"
#include "runtime/program.h"
#include "runtime/session.h"
#include "sdl/window.h"
#include "video/screen.h"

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

constexpr char32_t kFirstPrintable = ' ';
constexpr SDL_Keycode kLastCharacterKey = '~';

// The modifiers of a key for the console. The right Alt key is AltGr on many layouts,
// where it types text.
int ConsoleModifiers(Uint16 mod) {
  int modifiers = 0;
  if ((mod & KMOD_SHIFT) != 0) modifiers |= machine::console::kShift;
  if ((mod & KMOD_LALT) != 0) modifiers |= machine::console::kAlt;
  if ((mod & KMOD_CTRL) != 0) modifiers |= machine::console::kCtrl;
  return modifiers;
}

void OnText(machine::Router& router, const char* text) {
  router.RouteText(text, ConsoleModifiers(SDL_GetModState()));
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

void OnNamedKey(machine::Router& router, const SDL_Keysym& keysym) {
  for (const HostKey& row : kHostKeys) {
    if (row.scancode != keysym.scancode || !Applies(row.when, keysym.mod)) continue;
    router.RouteNamedKey(row.name);
    return;
  }
}

bool IsEnter(SDL_Scancode scancode) {
  return scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
}

bool IsAlt(SDL_Scancode scancode) {
  return scancode == SDL_SCANCODE_LALT || scancode == SDL_SCANCODE_RALT;
}

// Alt held by the keyboard's modifier state, where no Alt key went down: the left Alt's
// state counts, since the right Alt key is AltGr on many layouts. SDL gives a modifier set
// alone as both Alts.
void FollowAltState(Uint16 mod) {
  machine::FollowAltModifier((mod & KMOD_LALT) != 0);
}

// With Alt held the keypad digits spell a character code and Enter switches between
// window and full screen; the BIOS's codes for other Alt keys mean nothing to the program.
void OnAltKey(const SDL_KeyboardEvent& event) {
  if (event.repeat != 0) return;
  const SDL_Scancode scancode = event.keysym.scancode;
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_0) {
    // SDL numbers the keypad 1 to 9, then 0.
    machine::AltKeypadDigit(scancode == SDL_SCANCODE_KP_0 ? 0 : scancode - SDL_SCANCODE_KP_1 + 1);
  } else if (IsEnter(scancode)) {
    ToggleFullscreen();
  }
}

// The desktop's text for the command's terminal: the clipboard, or the primary selection
// (what was last selected), as xterm pastes it with Shift+Insert and the middle button.
void PasteToConsole(machine::console::Console& console, char* text) {
  if (text != nullptr) console.Paste(text);
  SDL_free(text);
}

// The character Shift makes of a key's, on the US layout: SDL names a key by its
// unshifted character, and Ctrl takes the text away (Ctrl+Shift+- is Ctrl+_, 0x1F).
char Shifted(char character) {
  constexpr std::string_view kPlain = "`1234567890-=[]\\;',./";
  constexpr std::string_view kShifted = "~!@#$%^&*()_+{}|:\"<>?";
  static_assert(kPlain.size() == kShifted.size());
  if (character >= 'a' && character <= 'z') return static_cast<char>(character - 'a' + 'A');
  const size_t at = kPlain.find(character);
  return at == std::string_view::npos ? character : kShifted[at];
}

// A key for the command's terminal: a key without text by its name, Ctrl with a
// character key as that character, by the layout's meaning of the key.
void OnConsoleKey(machine::Session& session, const SDL_Keysym& keysym) {
  machine::Router& router = session.TheRouter();
  const int modifiers = ConsoleModifiers(keysym.mod);
  if (keysym.scancode == SDL_SCANCODE_INSERT && modifiers == machine::console::kShift) {
    PasteToConsole(session.TheConsole(), ClipboardText());
    return;
  }
  for (const HostKey& row : kHostKeys) {
    // The console takes Ctrl as a modifier of any key.
    if (row.when == When::Ctrl || row.scancode != keysym.scancode ||
        !Applies(row.when, keysym.mod)) {
      continue;
    }
    router.RouteNamedKey(row.name, modifiers);
    return;
  }
  const bool withCtrl = (modifiers & machine::console::kCtrl) != 0;
  if (withCtrl && keysym.sym >= SDL_Keycode{kFirstPrintable} && keysym.sym <= kLastCharacterKey) {
    const auto character = static_cast<char>(keysym.sym);
    const bool shifted = (modifiers & machine::console::kShift) != 0;
    router.RouteCharacter(shifted ? Shifted(character) : character, modifiers);
  }
}

void OnKeyDown(machine::Session& session, const SDL_KeyboardEvent& event) {
  if (IsAlt(event.keysym.scancode)) {
    if (event.repeat == 0) machine::AltDown();
    return;
  }
  FollowAltState(event.keysym.mod);
  if (session.TheRouter().KeysToConsole()) {
    // Alt+Enter stays the window's, as in DOS emulators.
    if (machine::AltHeld() && IsEnter(event.keysym.scancode)) {
      if (event.repeat == 0) ToggleFullscreen();
    } else {
      OnConsoleKey(session, event.keysym);
    }
  } else if (machine::AltHeld()) {
    OnAltKey(event);
  } else {
    OnNamedKey(session.TheRouter(), event.keysym);
  }
}

// Where the pointer was last seen in the window, and the screen height it was mapped to.
struct WindowPointer {
  int x = 0;
  int y = 0;
  int height = 0;
};
WindowPointer lastPointer;

void OnPointer(machine::console::Console& console, int x, int y) {
  int screenX = 0;
  int screenY = 0;
  PointerAt(x, y, screenX, screenY);
  if (console.Dragging()) console.DragTo(screenX, screenY);
  if (console.TakesMouse()) {
    if (!console.Dragging()) {
      console.MoveMouse(screenX, screenY, ConsoleModifiers(SDL_GetModState()));
    }
  } else {
    machine::MouseMoved(screenX, screenY);
  }
  lastPointer = {x, y, machine::ScreenHeight()};
}

// A mode of another height puts the same place of the monitor at another screen row: the
// pointer stays where it is on the monitor.
void FollowModeChange(machine::console::Console& console) {
  if (lastPointer.height != 0 && lastPointer.height != machine::ScreenHeight()) {
    OnPointer(console, lastPointer.x, lastPointer.y);
  }
}

// The emulator's numbers of the window's buttons.
constexpr int kConsoleLeft = 1;
constexpr int kConsoleMiddle = 2;
constexpr int kConsoleRight = 3;
constexpr int kConsoleWheelUp = 4;
constexpr int kConsoleWheelDown = 5;

void OnConsoleButton(machine::console::Console& console, const SDL_MouseButtonEvent& event) {
  const int button = event.button == SDL_BUTTON_LEFT     ? kConsoleLeft
                     : event.button == SDL_BUTTON_MIDDLE ? kConsoleMiddle
                     : event.button == SDL_BUTTON_RIGHT  ? kConsoleRight
                                                         : 0;
  if (button == 0) return;
  console.PressMouse(button, event.state == SDL_PRESSED, ConsoleModifiers(SDL_GetModState()));
}

// The wheel turns for a command that asked for the mouse, else it moves the console's view.
void OnWheel(machine::console::Console& console, const SDL_MouseWheelEvent& event) {
  if (event.y == 0) return;
  if (!console.TakesMouse()) {
    console.TurnWheel(event.y);
    return;
  }
  const int button = event.y > 0 ? kConsoleWheelUp : kConsoleWheelDown;
  console.PressMouse(button, true, ConsoleModifiers(SDL_GetModState()));
}

// The left button's drag over the console selects its cells (console.h), rather than
// reaching the command or the machine's mouse.
bool Selecting(machine::console::Console& console, const SDL_MouseButtonEvent& event) {
  if (event.button != SDL_BUTTON_LEFT) return false;
  const bool pressed = event.state == SDL_PRESSED;
  if (pressed ? !console.Selects(ConsoleModifiers(SDL_GetModState())) : !console.Dragging()) {
    return false;
  }
  int screenX = 0;
  int screenY = 0;
  PointerAt(event.x, event.y, screenX, screenY);
  console.PressToSelect(screenX, screenY, pressed);
  return true;
}

void OnButton(machine::console::Console& console, const SDL_MouseButtonEvent& event) {
  OnPointer(console, event.x, event.y);
  if (Selecting(console, event)) return;
  if (console.TakesMouse()) {
    OnConsoleButton(console, event);
    return;
  }
  if (event.state == SDL_RELEASED) return;
  if (event.button == SDL_BUTTON_MIDDLE && console.CommandRuns()) {
    PasteToConsole(console, PrimarySelectionText());
  }
  if (event.button == SDL_BUTTON_LEFT) machine::MousePressed(machine::Button::Left);
  if (event.button == SDL_BUTTON_RIGHT) machine::MousePressed(machine::Button::Right);
}

void OnWindow(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
      Invalidate();
      break;
    default:
      break;
  }
}

// Sent by Wake from the console's reader thread; the system's other event is a second
// start's, kComeForwardEvent.
constexpr Uint32 kWakeEvent = SDL_USEREVENT;
// Written by Wake after its event, to end a wait on the X server's connection. Made
// before main, and so before the reader thread.
const int wakeDescriptor = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);

// Hands one event to the session's keyboard and console, the mouse or the window; true when
// the window was closed.
bool Handle(machine::Session& session, const SDL_Event& event) {
  switch (event.type) {
    case SDL_TEXTINPUT:
      OnText(session.TheRouter(), event.text.text);
      break;
    case SDL_KEYDOWN:
      OnKeyDown(session, event.key);
      break;
    case SDL_KEYUP:
      if (IsAlt(event.key.keysym.scancode)) machine::AltUp();
      break;
    case SDL_MOUSEMOTION:
      OnPointer(session.TheConsole(), event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      OnButton(session.TheConsole(), event.button);
      break;
    case SDL_MOUSEWHEEL:
      OnWheel(session.TheConsole(), event.wheel);
      break;
    case SDL_WINDOWEVENT:
      OnWindow(event.window);
      break;
    case kWakeEvent:
      // The console's command wrote or ended: the wait is over.
      break;
    case kComeForwardEvent:
      ComeForward();
      break;
    case SDL_QUIT:
      return true;
    default:
      break;
  }
  return false;
}

// Milliseconds to the deadline, rounded up: waking before it would only bring the caller
// straight back; -1 for no deadline.
int MillisTo(int64_t deadline) {
  if (deadline < 0) return -1;
  const int64_t left = std::max<int64_t>(deadline - backend::Now(), 0);
  return static_cast<int>(std::min<int64_t>((left + 999) / 1000, INT_MAX));
}

bool TakeQueued(SDL_Event& event) {
  return SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

// On X11 the wait is on the server's connection and Wake's descriptor, and SDL reads the
// connection only when it has something to read: each of SDL's looks at an idle
// connection is a failed read.
bool WaitOnTheConnection(int connection, int64_t deadline, SDL_Event& event) {
  if (TakeQueued(event)) return true;
  if (!EventsPending()) {
    pollfd waits[] = {{connection, POLLIN, 0}, {wakeDescriptor, POLLIN, 0}};
    const int ready = ::poll(waits, wakeDescriptor >= 0 ? 2 : 1, MillisTo(deadline));
    if (ready == 0) return false;
    // A signal: SDL turns a pending SIGTERM or SIGINT into its quit when it pumps.
    if (ready < 0) waits[0].revents = POLLIN;
    if ((waits[1].revents & POLLIN) != 0) {
      // Only emptied: the event Wake sent before it tells what the wake is for.
      uint64_t wakes = 0;
      [[maybe_unused]] const ssize_t taken = ::read(wakeDescriptor, &wakes, sizeof wakes);
    }
    if ((waits[0].revents & POLLIN) == 0) return TakeQueued(event);
  }
  PumpEvents();
  return TakeQueued(event);
}

// The first event before the deadline; false when the deadline came first.
bool WaitEvent(int64_t deadline, SDL_Event& event) {
  if (const int connection = EventDescriptor(); connection >= 0) {
    return WaitOnTheConnection(connection, deadline, event);
  }
  if (deadline < 0) return SDL_WaitEvent(&event) != 0;
  const int millis = MillisTo(deadline);
  if (millis == 0) return SDL_PollEvent(&event) != 0;
  return SDL_WaitEventTimeout(&event, millis) != 0;
}

// The next event SDL has taken in, without making it read the connection again.
bool NextEvent(SDL_Event& event) {
  if (EventDescriptor() >= 0) return TakeQueued(event);
  return SDL_PollEvent(&event) != 0;
}

}  // namespace

}  // namespace sdl

namespace sdl {

void WaitForInput(int64_t deadline, machine::Session& session) {
  sdl::FollowModeChange(session.TheConsole());
  // A modifier state let go comes with no key: the last wait may have brought it.
  sdl::FollowAltState(SDL_GetModState());
  for (const int64_t due : {machine::NextBlinkChange(), sdl::FrameDue()}) {
    if (due >= 0 && (deadline < 0 || due < deadline)) deadline = due;
  }
  SDL_Event event;
  if (!sdl::WaitEvent(deadline, event)) return;
  // Every pending event is handled before the close ends the run, so none is left half done.
  bool closed = false;
  do {
    closed = sdl::Handle(session, event) || closed;
  } while (sdl::NextEvent(event));
  if (closed) machine::Quit();
}

void Wake() {
  SDL_Event event{};
  event.type = sdl::kWakeEvent;
  SDL_PushEvent(&event);
  const uint64_t one = 1;
  // A counter that could not take it has a wake pending already.
  if (sdl::wakeDescriptor >= 0) {
    [[maybe_unused]] const ssize_t written = ::write(sdl::wakeDescriptor, &one, sizeof one);
  }
}

}  // namespace sdl
