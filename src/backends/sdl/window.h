// SPDX-License-Identifier: GPL-2.0-or-later
// What the window backend's files share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "present/area.h"
#include "present/frame.h"
#include "present/render.h"
#include "video/screen.h"

struct SDL_Window;
namespace machine {
class Session;
}
struct wl_display;
struct wl_surface;

namespace sdl {

// The backend's calls (backend.h), each in the file of its job; backend.cpp makes the
// table of them.
int64_t Now();
int64_t WallClock();
void Present(machine::Session& session);
void WaitForInput(int64_t deadline, machine::Session& session);
void Wake();
void Beep();
void GiveFrontToConsole(bool given);
void Report(std::string_view line);
void CommandRuns(bool runs);
void OfferSelection(std::string_view utf8, bool toClipboard);
void SetTitle(std::string_view utf8);

// The picture must be presented again although the screen did not change: the window
// was exposed, resized or shown.
void Invalidate();
void ToggleFullscreen();
bool FullScreen();
// The window, from Open to Close; null otherwise.
SDL_Window* ShelfWindow();
// Covers the screen with the window, or puts it back, where no window manager takes up
// SDL's full-screen state (unmanaged.cpp).
void FollowFullScreen(SDL_Window* window, bool full);

// A point of the window's logical 640 x 480 area as the screen pixel under it: modes B
// and C are stretched over the whole area, as a monitor shows them.
void PointerAt(int x, int y, int& screenX, int& screenY);

void CloseSound();

// The window manager's frame around the window, in pixels: none without a manager, a
// usual one where the manager tells none in time.
struct WindowFrame {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
};
WindowFrame FrameOf(SDL_Window* window);

// Names the current directory's shelf on the window, for a second start to find it by
// (shelfwindow.cpp).
void MarkShelf(SDL_Window* window);

// A second start for the shelf knocks at the hold's door, where it cannot bring the
// window forward itself (Wayland's clients cannot), and the window answers: its event
// (SDL's second user event) has it come forward (comeforward.cpp).
void AnswerSecondStarts(SDL_Window* window);
inline constexpr uint32_t kComeForwardEvent = 0x8001;
void ComeForward();
// Knocks, as a second start, handing on what its launcher gave it; true when the window
// answered, `cameForward` whether it came forward.
bool KnockForShelf(bool& cameForward);
// A launcher's feedback for the program's start (launchfeedback.cpp). Before the window
// shows, it carries the launch's ID, on X; once it shows, the launch is complete there,
// and the ID leaves the environment.
void MarkLaunch(SDL_Window* window);
void EndLaunch(SDL_Window* window);
// A launch of the window's own for a book's program on X, its ID for DESKTOP_STARTUP_ID
// (empty elsewhere), and its end, once the command has ended.
std::string StartBookLaunch(SDL_Window* window);
void EndBookLaunch();
// Asks the compositor for the focus, by a launcher's token or else by one of the window's
// own (activation.cpp); false where it is no Wayland window or the compositor has no
// activation.
bool ActivateOnWayland(SDL_Window* window, const std::string& token);
bool ActivateOnWayland(wl_display* display, wl_surface* surface, const std::string& token);
// A fresh token of the window's for a program it starts to take the focus with, as a
// launcher hands one (activation.cpp); empty where it is no Wayland window or the
// compositor gives none.
std::string LaunchTokenOnWayland(SDL_Window* window);
std::string LaunchTokenOnWayland(wl_display* display, wl_surface* surface);

// Where the 640 x 480 area lies in the window, and at what size.
using AreaPlacement = machine::Area;

// The picture scaled in the X server (serverscaling.cpp). Open is false where the window
// is not an X11 one or the server cannot scale; the window then scales the picture into
// a surface of its own.
bool OpenServerScaling(SDL_Window* window);
bool ServerScales();
void CloseServerScaling();
// The X server's connection, to wait on; -1 where the server does not scale.
int DisplayDescriptor();
// Events the connection has already brought in, which a wait on it would not see.
bool DisplayHasEvents();
// What the window's wait watches, and the events it brings, the X server's or those of the
// program's own window on Wayland (toplevel.h): -1 where SDL waits itself.
int EventDescriptor();
bool EventsPending();
// SDL's events, and those the descriptor has brought.
void PumpEvents();
// The desktop's clipboard and primary selection: to be freed with SDL_free.
char* ClipboardText();
char* PrimarySelectionText();
// The server keeps the graphics modes' picture and the text mode's (a command's console)
// apart, so that the shelf comes back after a command by what changed on it, not whole.
enum class Layer { Graphics, Text };
inline constexpr int kLayers = 2;
inline Layer LayerOf(machine::ScreenMode mode) {
  return mode == machine::ScreenMode::C ? Layer::Text : Layer::Graphics;
}
// Sends the bands `sent` of the picture into its layer and has the server scale them
// into the window of that size: by nearest pixels where the area is a whole factor of the
// picture, else sharp, first by the next whole factor up and the rest smoothed. `whole`
// scales the whole picture, `bars` paints the window around the area black first.
void ServerShowRows(const machine::Picture& picture, Layer layer, const machine::RowBands& sent,
                    bool whole, bool bars, const AreaPlacement& at, int width, int height);

// While a book's command floods the console with output, the window shows its text mode at
// most once a frame (pacing.cpp). HoldsFrame is true, and the frame waits, when a command
// runs and a frame was shown less than a frame ago; FrameDue is when the waiting frame is
// to be shown, -1 when none waits.
bool HoldsFrame(bool commandRuns);
int64_t FrameDue();

// The picture in shared memory on Wayland, scaled by the compositor
// (compositorscaling.cpp). Open is false where the window is not a Wayland one or the
// compositor lacks what it takes, with the reason as SDL's error.
bool OpenCompositorScaling(SDL_Window* window);
// The same on a surface of the program's own.
bool OpenCompositorScaling(wl_display* display, wl_surface* surface);
bool CompositorScales();
// After SDL's window is destroyed (outputscale.h).
void CloseCompositorScaling();
// Sends the picture's bands `sent` (or the whole picture) to the compositor, for a window
// of that size in its units, the area placed by `scaling` in the pixels of the outputs the
// window shows on.
void CompositorShowRows(const machine::Picture& picture, const machine::RowBands& sent, bool whole,
                        machine::Scaling scaling, int width, int height);
// The size of a full-screen window in its units: the output's, where the compositor
// tells it; width and height are left as they are where it does not.
void CompositorFullScreenSize(int& width, int& height);
// Where the compositor places the area in a window of that size, in the window's units.
AreaPlacement CompositorArea(machine::Scaling scaling, int width, int height);
// True once after the outputs the window shows on changed their scale, or the window
// moved to others: the picture is to be drawn again in their pixels.
bool CompositorRescaled();

}  // namespace sdl
