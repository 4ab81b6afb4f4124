// SPDX-License-Identifier: GPL-2.0-or-later
// The window on Wayland as TomeRack's own toplevel (toplevel.cpp): an xdg-shell surface
// on a connection of the program's, its picture in shared memory as the compositor's
// scaling puts it (compositorscaling.cpp), its keys and pointer taken by the seat
// (seat.cpp) and handed on as SDL's events, so that the window's input is the same
// whichever window it is. SDL's own Wayland window would load OpenGL's libraries for
// every window, a software renderer among them where there is no GPU.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct wl_display;
struct wl_registry;
struct wl_seat;
struct wl_surface;

namespace sdl {

// Whether the window is to be the program's own: where SDL's would be a Wayland one, unless
// SDL's window is asked for (TOMERACK_SDL_WINDOW set).
bool WantsOwnToplevel();
// Opens the toplevel, full screen or as a window; false where there is no compositor or
// it offers neither xdg-shell nor shared-memory buffers, or the compositor's scaling or
// libdecor's frame cannot open (with the reason as SDL's error).
bool OpenToplevel(bool fullScreen);
bool ToplevelOpen();
// The toplevel's surface, which the pointer's events are for.
wl_surface* ToplevelSurface();
void CloseToplevel();
// The toplevel's size in the compositor's units, as the compositor last configured it.
void ToplevelSize(int& width, int& height);
bool ToplevelFullScreen();
void SetToplevelFullScreen(bool full);
// The toplevel's title (UTF-8), as a command names it.
void SetToplevelTitle(const char* title);
// Asks the compositor for the focus, by the token or else by one of the toplevel's own;
// false where the compositor has no activation.
bool ActivateToplevel(const std::string& token);
// A fresh token of the toplevel's for a program it starts; empty where the compositor
// gives none.
std::string ToplevelLaunchToken();

// The compositor's configure, from the shell or from libdecor's frame: a size of none
// (0) leaves it to the program. The size it takes, in the compositor's units.
struct ConfiguredSize {
  int width;
  int height;
};
ConfiguredSize ToplevelConfigured(int width, int height, bool fullScreen);

// What the window's wait watches: the connection and the key repeat's timer.
int ToplevelDescriptor();
// Handles the events already read from the connection; true when they gave SDL's queue
// an event.
bool ToplevelHasEvents();
// Reads what the connection and the timer have brought, without waiting.
void PumpToplevel();

// The seat's keyboard and pointer (seat.cpp), bound by the toplevel's registry: false
// for a global that is no seat.
bool BindSeatGlobal(wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
void CloseSeat();
// The seat bound; none where the compositor has none.
wl_seat* BoundSeat();
// Whether the toplevel has the seat's keyboard.
bool ToplevelHasKeyboard();
// The serial of the last key or button the seat's compositor sent, which a selection the
// toplevel offers is made with (0 before any).
uint32_t LatestInputSerial();

// The clipboard and the primary selection (selection.cpp), their managers bound by the
// toplevel's registry (false for a global that is neither), followed on the seat.
bool BindSelectionGlobal(wl_display* display, wl_registry* registry, uint32_t name,
                         const char* interface, uint32_t version);
void FollowSelections(wl_seat* seat);
void CloseSelections();
// Their text, as SDL's calls give it: to be freed with SDL_free, empty where none is.
char* ToplevelClipboardText();
char* ToplevelPrimarySelectionText();
// Offers the text (UTF-8) as the clipboard or the primary selection, in place of what was
// offered before; nothing where the compositor has no such selection.
void OfferToplevelSelection(std::string_view utf8, bool toClipboard);
// The key repeat's timer, and the repeats it has come for, sent as SDL's key events.
int KeyRepeatDescriptor();
void RepeatKeys();

}  // namespace sdl
