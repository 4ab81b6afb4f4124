// SPDX-License-Identifier: GPL-2.0-or-later
// The window: full screen or a window, the screen scaled into the largest 4:3 area it holds
// (or by whole factors only) and letterboxed, by the X server where it can
// (serverscaling.cpp), else into the window's own surface; of a present only the rows
// that changed.
#include "sdl/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "backend.h"
#include "present/area.h"
#include "present/frame.h"
#include "present/render.h"
#include "runtime/session.h"
#include "sdl/sdl.h"
#include "sdl/wayland/toplevel.h"
#include "sdl/windowicon.h"
#include "video/screen.h"

namespace sdl {

namespace {

// The window's own title, shown but while a command names another.
constexpr char kTitle[] = "TomeRack";
// The desktop the kiosk session names (tomerack-kiosk.desktop).
constexpr char kKioskDesktop[] = "TomeRack";

// The window, from Open to Close.
SDL_Window* window = nullptr;
machine::Scaling scaling = machine::Scaling::Fill;
// The picture of the latest present, with the pointer drawn on it.
machine::Picture picture;
// The screen as each layer last showed it: a present renders and sends only the rows
// that differ from it.
machine::ShownScreen presented[kLayers];
// The layer the latest present showed.
Layer shownLayer = Layer::Graphics;

// What the latest present showed; a present with the same content is skipped.
machine::Frame shown;
// The window needs the picture again whatever the frame: exposed, resized, shown.
bool invalid = true;

// The largest window of the area's shape that fits width x height, and that the area fills
// whole: 4:3 in whole steps of 4 x 3 pixels, or a whole factor of the area.
SDL_Rect FilledWindowIn(int width, int height) {
  if (scaling == machine::Scaling::Whole) {
    const machine::Area area = machine::AreaIn(width, height, scaling);
    return {0, 0, area.width, area.height};
  }
  constexpr int kStepWidth = 4;
  constexpr int kStepHeight = 3;
  constexpr int kLeastSteps = machine::kScreenWidth / kStepWidth;
  const int steps = std::max(kLeastSteps, std::min(width / kStepWidth, height / kStepHeight));
  return {0, 0, kStepWidth * steps, kStepHeight * steps};
}

// The window's place and size: frame included, it fills the work area (the screen less
// the desktop's panels) as the area fills a full screen, by the largest 4:3 picture or
// the largest whole factor, and is centred there.
SDL_Rect WindowPlace() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
    return {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, machine::kScreenWidth,
            machine::kAreaHeight};
  }
  const WindowFrame frame = FrameOf(window);
  const int width = usable.w - frame.left - frame.right;
  const int height = usable.h - frame.top - frame.bottom;
  SDL_Rect place = FilledWindowIn(width, height);
  place.x = usable.x + frame.left + std::max(0, (width - place.w) / 2);
  place.y = usable.y + frame.top + std::max(0, (height - place.h) / 2);
  return place;
}

// Without a display SDL falls back to a driver that shows nothing; that counts as a
// display only when asked for by name.
bool HasDisplay() {
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  const bool blind = driver == "offscreen" || driver == "dummy";
  return !blind || SDL_getenv("SDL_VIDEODRIVER") != nullptr;
}

// The menu entry's icon; SDL copies the pixels.
void SetIcon() {
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(kIconPixels), kIconSide, kIconSide, 32,
      kIconSide * static_cast<int>(sizeof kIconPixels[0]), SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

// The window is sized while hidden, once the window manager has told its frame; full
// screen, that is the size Alt+Enter gives it. Its surface is made only where the server
// cannot scale: it is a framebuffer of the window's size.
bool MakeWindow(bool fullScreen) {
  window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            machine::kScreenWidth, machine::kAreaHeight,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (window == nullptr) return false;
  const SDL_Rect place = WindowPlace();
  SDL_SetWindowSize(window, place.w, place.h);
  SDL_SetWindowPosition(window, place.x, place.y);
  if (fullScreen) {
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    FollowFullScreen(window, true);
  }
  SetIcon();
  MarkShelf(window);
  AnswerSecondStarts(window);
  MarkLaunch(window);
  SDL_ShowWindow(window);
  EndLaunch(window);
  SDL_ClearError();
  if (OpenServerScaling(window) || OpenCompositorScaling(window)) return true;
  // Where neither the server nor the compositor scales, the compositor's reason comes
  // before the surface's, which SDL may leave empty.
  const std::string refused = SDL_GetError();
  if (SDL_GetWindowSurface(window) != nullptr) return true;
  if (!refused.empty()) SDL_SetError("%s", refused.c_str());
  return false;
}

// On standard error and in a message box: started from a menu, nobody reads the former.
void Refuse(const std::string& reason) {
  const std::string message = "TomeRack cannot open its window: " + reason;
  std::fprintf(stderr, "%s\n", message.c_str());
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "TomeRack", message.c_str(), nullptr);
}

std::string WindowFailure() {
  const std::string reason = SDL_GetError();
  if (!reason.empty()) return reason;
  return std::string("SDL's ") + SDL_GetCurrentVideoDriver() +
         " video driver gives the window no surface to draw on";
}

// The window's size in its units. Full screen on Wayland it is the output's: SDL keeps
// the outputs' sizes from its start, and a window made full screen after an output's
// scale changed would keep the size the output had.
void GetWindowSize(int& width, int& height) {
  if (ToplevelOpen()) return ToplevelSize(width, height);
  SDL_GetWindowSize(window, &width, &height);
  const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  if (full && CompositorScales()) CompositorFullScreenSize(width, height);
}

machine::Area AreaOfWindow(int width, int height) {
  if (CompositorScales()) return CompositorArea(scaling, width, height);
  return machine::AreaIn(width, height, scaling);
}

// Scales the rows of the picture into the window's surface and shows them. The picture's
// pixels are always opaque, so read as XRGB they need no blending and, on the usual
// 24-bit display, no conversion.
void ShowRows(machine::RowBand rows, bool whole) {
  SDL_Surface* target = SDL_GetWindowSurface(window);
  if (target == nullptr) return;
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
      picture.pixels.data(), picture.width, picture.height, 32,
      picture.width * static_cast<int>(sizeof(uint32_t)), SDL_PIXELFORMAT_RGB888);
  if (source == nullptr) return;
  const machine::Area at = AreaOfWindow(target->w, target->h);
  // Modes B and C are stretched over the area, so a picture row covers area rows
  // y * height of the area / height of the picture onwards.
  const int top = rows.first * at.height / picture.height;
  const int bottom = (rows.last + 1) * at.height / picture.height;
  SDL_Rect from{0, rows.first, picture.width, rows.last - rows.first + 1};
  SDL_Rect to{at.x, at.y + top, at.width, bottom - top};
  if (whole) SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
  SDL_BlitScaled(source, &from, target, &to);
  SDL_FreeSurface(source);
  const SDL_Rect surface{0, 0, target->w, target->h};
  SDL_Rect shown;
  if (whole) {
    SDL_UpdateWindowSurface(window);
  } else if (SDL_IntersectRect(&to, &surface, &shown)) {
    SDL_UpdateWindowSurfaceRects(window, &shown, 1);
  }
}

// On Wayland the window is the program's own, where the compositor has what it takes
// (toplevel.h); SDL's events carry its input. Shown, it comes forward by the token its
// launcher gave it.
bool OpenOwnToplevel(bool fullScreen) {
  if (!WantsOwnToplevel() || SDL_Init(SDL_INIT_EVENTS) != 0 || !OpenToplevel(fullScreen)) {
    return false;
  }
  AnswerSecondStarts(nullptr);
  if (const char* token = SDL_getenv("XDG_ACTIVATION_TOKEN")) ActivateToplevel(token);
  EndLaunch(nullptr);
  return true;
}

}  // namespace

bool Open(const Options& options) {
  // A launcher left waiting should let the host's screen saver and lock start; SDL would
  // hold them off from its start while the window is open.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // On Wayland SDL would stand in for a pointer warp (its own, as the window leaves full
  // screen) by locking the pointer, and a compositor that grants the lock (kwin) sends
  // no motion after it. The program draws its pointer where the compositor's is.
  SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_EMULATE_MOUSE_WARP, "0");
  // In the kiosk session the compositor shows the window itself; its X server is there
  // for the books' X programs.
  const char* desktop = SDL_getenv("XDG_CURRENT_DESKTOP");
  if (desktop != nullptr && std::string_view(desktop) == kKioskDesktop &&
      SDL_getenv("WAYLAND_DISPLAY") != nullptr) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
  }
  scaling = options.wholeScaling ? machine::Scaling::Whole : machine::Scaling::Fill;
  if (OpenOwnToplevel(options.fullScreen)) return true;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    Refuse(WindowFailure());
    Close();
    return false;
  }
  if (!HasDisplay()) {
    Refuse("there is no display to open it on (neither DISPLAY nor WAYLAND_DISPLAY names one)");
    Close();
    return false;
  }
  // The window's surface goes straight to the display (MIT-SHM on X11). Left to itself,
  // SDL would try an OpenGL context for it first, which costs a software renderer's
  // threads and a hundred megabytes where there is no GPU.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!MakeWindow(options.fullScreen)) {
    Refuse(WindowFailure());
    Close();
    return false;
  }
  // The program draws its own pointer.
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  return true;
}

// SDL_Quit is left to the end of the process. SDL ends its waits by an event sent to the
// window on a second connection to the X server, and the server may take the last one
// after the window is gone; SDL_Quit would then read the server's BadWindow on closing
// that connection, and Xlib would end the program with status 1. The compositor's
// objects of the area go after SDL's window, whose events name our outputs (outputscale).
void Close() {
  CloseSound();
  CloseServerScaling();
  if (window != nullptr) SDL_DestroyWindow(window);
  window = nullptr;
  CloseCompositorScaling();
  CloseToplevel();
}

void Invalidate() {
  invalid = true;
}

bool FullScreen() {
  if (ToplevelOpen()) return ToplevelFullScreen();
  return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

SDL_Window* ShelfWindow() {
  return window;
}

void SetTitle(std::string_view utf8) {
  const std::string title = utf8.empty() ? kTitle : std::string(utf8);
  if (ToplevelOpen()) return SetToplevelTitle(title.c_str());
  if (window != nullptr) SDL_SetWindowTitle(window, title.c_str());
}

void ToggleFullscreen() {
  if (ToplevelOpen()) {
    SetToplevelFullScreen(!ToplevelFullScreen());
    Invalidate();
    return;
  }
  const bool full = FullScreen();
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  FollowFullScreen(window, !full);
  Invalidate();
}

void PointerAt(int x, int y, int& screenX, int& screenY) {
  int width = 0;
  int height = 0;
  GetWindowSize(width, height);
  machine::ScreenPointIn(AreaOfWindow(width, height), x, y, screenX, screenY);
}

}  // namespace sdl

namespace sdl {

void Present(machine::Session& session) {
  const machine::Frame now = machine::CurrentFrame();
  if (sdl::CompositorScales() && sdl::CompositorRescaled()) sdl::invalid = true;
  if (now == sdl::shown && !sdl::invalid) return;
  if (sdl::HoldsFrame(session.TheConsole().CommandRuns())) return;
  sdl::shown = now;
  std::optional<machine::PointerTip> pointer;
  if (now.pointer) pointer = machine::PointerTip{now.x, now.y};
  const sdl::Layer layer = sdl::LayerOf(machine::screen.mode);
  const bool switched = layer != sdl::shownLayer;
  sdl::shownLayer = layer;
  machine::ShownScreen& presented = sdl::presented[static_cast<int>(layer)];
  // The picture held the other layer. The server still has this one as it was last
  // shown, and only the rows sent to it need rendering; a surface needs all of them.
  if (switched) {
    machine::SizePicture(machine::screen, sdl::picture);
    if (!sdl::ServerScales()) presented.valid = false;
  }
  const machine::RowBands changed =
      machine::RenderChanges(machine::screen, now.blinkOn, pointer, sdl::picture, presented);
  // Exposed, resized or shown, the window needs all of it; in another layer, its picture.
  const bool bars = sdl::invalid;
  const bool whole = bars || switched;
  sdl::invalid = false;
  int width = 0;
  int height = 0;
  sdl::GetWindowSize(width, height);
  const machine::Area at = sdl::AreaOfWindow(width, height);
  if (sdl::ServerScales()) {
    sdl::ServerShowRows(sdl::picture, layer, changed, whole, bars, at, width, height);
    return;
  }
  if (sdl::CompositorScales()) {
    sdl::CompositorShowRows(sdl::picture, changed, whole, sdl::scaling, width, height);
    return;
  }
  // Stretched modes and areas of no whole factor are shown whole where the window scales
  // them itself: a band's rows would not fall where a whole picture's do.
  const bool stretched = sdl::picture.height != machine::kAreaHeight || at.WholeFactor() == 0;
  const machine::RowBand rows =
      whole || stretched ? machine::RowBand{0, sdl::picture.height - 1} : machine::Span(changed);
  if (!changed.empty() || whole) sdl::ShowRows(rows, whole);
}

// The console is the window's text mode.
void GiveFrontToConsole(bool) {}

// The window shows the session; it has nothing to say about it in words.
void Report(std::string_view) {}

}  // namespace sdl
