// SPDX-License-Identifier: GPL-2.0-or-later
// The window: the screen scaled by a whole factor and letterboxed. The picture goes
// from its own memory to the window by StretchDIBits, which scales by repeating pixels
// (COLORONCOLOR), so the picture stays crisp; no second copy of it is kept.
#include "win32/window.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>

#include "backend.h"
#include "host.h"
#include "present/frame.h"
#include "present/render.h"
#include "video/screen.h"
#include "win32/win32.h"

namespace win32 {

HWND window = nullptr;

namespace {

constexpr wchar_t kClassName[] = L"TomeRack";
constexpr int kMaxScale = 3;
// The spine icon in the program's resources.
constexpr WORD kIconResource = 1;
// The window's property naming its shelf's directory, by a print of its full name in
// any case (Windows's names have none): a property holds a handle's worth, no name.
constexpr wchar_t kShelfProperty[] = L"TomeRack.Shelf";
// Sent by a second start to the window it found: come to the front.
constexpr UINT kComeForward = WM_APP + 1;

// The picture of the latest present, with the pointer drawn on it.
machine::Picture picture;
machine::Frame shown;
// The window needs the picture again whatever the frame: shown, or back from full screen.
bool invalid = true;

// The window's place and style before full screen, to go back to.
struct Windowed {
  bool full = false;
  LONG style = 0;
  WINDOWPLACEMENT placement{};
};
Windowed windowed;

LONG WindowStyle() {
  return WS_OVERLAPPEDWINDOW;
}

// The window with its frame around the picture at a scale.
RECT Framed(int scale) {
  RECT frame{0, 0, machine::kScreenWidth * scale, machine::kAreaHeight * scale};
  AdjustWindowRectEx(&frame, WindowStyle(), FALSE, 0);
  return frame;
}

// The largest scale at which the window, frame and all, fits the work area (the screen
// without the taskbar), and where it stands there: in the middle.
RECT DefaultFrame() {
  RECT work;
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) return Framed(1);
  int scale = kMaxScale;
  RECT frame = Framed(scale);
  const auto fits = [&](const RECT& r) {
    return r.right - r.left <= work.right - work.left && r.bottom - r.top <= work.bottom - work.top;
  };
  while (scale > 1 && !fits(frame)) frame = Framed(--scale);
  const LONG width = frame.right - frame.left;
  const LONG height = frame.bottom - frame.top;
  const LONG left = work.left + std::max(0L, (work.right - work.left - width) / 2);
  const LONG top = work.top + std::max(0L, (work.bottom - work.top - height) / 2);
  return {left, top, left + width, top + height};
}

LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      Paint(BeginPaint(hwnd, &paint));
      EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // the paint covers the whole client area
    case WM_SETCURSOR:
      // The program draws its own pointer over the picture.
      if (LOWORD(lparam) == HTCLIENT) {
        SetCursor(nullptr);
        return TRUE;
      }
      break;
    case WM_SIZE:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case kComeForward:
      // Hidden, a book's command has the front, which stays its.
      if (!IsWindowVisible(hwnd)) return 0;
      // Shown anew, as after a book: a window manager under Wine takes no front from a
      // window already shown.
      if (IsIconic(hwnd)) ShowWindow(hwnd, SW_RESTORE);
      ShowWindow(hwnd, SW_HIDE);
      ShowWindow(hwnd, SW_SHOW);
      SetForegroundWindow(hwnd);
      return 0;
    default:
      if (HandleInput(message, wparam, lparam)) return 0;
      break;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

bool MakeWindow() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = WindowProcedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kIconResource));
  if (windowClass.hIcon == nullptr) {
    windowClass.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
  }
  windowClass.lpszClassName = kClassName;
  if (RegisterClassExW(&windowClass) == 0) return false;
  const RECT frame = DefaultFrame();
  window = CreateWindowExW(0, kClassName, kTitle, WindowStyle(), frame.left, frame.top,
                           frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                           instance, nullptr);
  return window != nullptr;
}

BITMAPINFO PictureInfo() {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = picture.width;
  info.bmiHeader.biHeight = -picture.height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;  // 0xXXRRGGBB, the picture's own pixels
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// The letterbox around the area, in black.
void FillBorders(HDC dc, const RECT& client, const RECT& area) {
  const auto black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  const RECT bands[] = {
      {client.left, client.top, client.right, area.top},
      {client.left, area.bottom, client.right, client.bottom},
      {client.left, area.top, area.left, area.bottom},
      {area.right, area.top, client.right, area.bottom},
  };
  for (const RECT& band : bands) {
    if (band.left < band.right && band.top < band.bottom) FillRect(dc, &band, black);
  }
}

HANDLE ShelfPrint() {
  const DWORD size = GetCurrentDirectoryW(0, nullptr);
  std::wstring path(size, L'\0');
  path.resize(GetCurrentDirectoryW(size, path.data()));
  CharUpperBuffW(path.data(), static_cast<DWORD>(path.size()));
  return reinterpret_cast<HANDLE>(std::hash<std::wstring>{}(path));
}

// What the search for a shelf's window looks for, and what it found.
struct ShelfSearch {
  HANDLE print;
  HWND found = nullptr;
};

BOOL CALLBACK IsShelfWindow(HWND candidate, LPARAM context) {
  auto& search = *reinterpret_cast<ShelfSearch*>(context);
  wchar_t className[std::size(kClassName)] = L"";
  DWORD process = 0;
  GetWindowThreadProcessId(candidate, &process);
  if (GetClassNameW(candidate, className, std::size(className)) == 0 ||
      std::wstring_view(className) != kClassName || process == GetCurrentProcessId() ||
      GetPropW(candidate, kShelfProperty) != search.print) {
    return TRUE;
  }
  search.found = candidate;
  return FALSE;
}

// The console window once it is TomeRack's own, made for the first book's command; none
// while TomeRack shares the console of the command prompt that started it.
HWND ownConsole = nullptr;

HWND OwnConsole() {
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2) == 1 ? GetConsoleWindow() : nullptr;
}

}  // namespace

// A console of its own stays out of sight behind the window, and comes forward while a
// book's command runs in it.
void ShowConsole(bool shown) {
  if (ownConsole == nullptr) ownConsole = OwnConsole();
  if (ownConsole == nullptr) return;
  ::ShowWindow(ownConsole, shown ? SW_SHOW : SW_HIDE);
  if (shown) SetForegroundWindow(ownConsole);
}

bool Open() {
  if (!MakeWindow()) {
    std::fprintf(stderr, "TomeRack: cannot open the window (error %lu)\n", GetLastError());
    return false;
  }
  SetPropW(window, kShelfProperty, ShelfPrint());
  ownConsole = OwnConsole();
  ShowConsole(false);
  ShowWindow(window, SW_SHOWNORMAL);
  return true;
}

// This process, just started by the user, may take the front and lets the other have it;
// the other then comes forward itself, for a window manager may keep the front from a
// window that another program raises.
bool BringForward() {
  ShelfSearch search{ShelfPrint()};
  EnumWindows(IsShelfWindow, reinterpret_cast<LPARAM>(&search));
  if (search.found == nullptr) return false;
  DWORD process = 0;
  GetWindowThreadProcessId(search.found, &process);
  AllowSetForegroundWindow(process);
  PostMessageW(search.found, kComeForward, 0, 0);
  return true;
}

void Close() {
  if (window != nullptr) {
    RemovePropW(window, kShelfProperty);
    DestroyWindow(window);
  }
  window = nullptr;
}

void Paint(HDC dc) {
  RECT client;
  GetClientRect(window, &client);
  const machine::Placement at = machine::PlacementIn(client.right, client.bottom);
  const RECT area{at.x, at.y, at.x + machine::kScreenWidth * at.scale,
                  at.y + machine::kAreaHeight * at.scale};
  FillBorders(dc, client, area);
  if (picture.pixels.empty()) return;
  const BITMAPINFO info = PictureInfo();
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchDIBits(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, 0, 0,
                picture.width, picture.height, picture.pixels.data(), &info, DIB_RGB_COLORS,
                SRCCOPY);
}

// Full screen is the window without its frame over the whole monitor, as Windows's own
// programs do it; the display's mode is never changed.
void ToggleFullscreen() {
  if (!windowed.full) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    windowed.placement.length = sizeof windowed.placement;
    if (!GetWindowPlacement(window, &windowed.placement) ||
        !GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
      return;
    }
    windowed.style = GetWindowLongW(window, GWL_STYLE);
    SetWindowLongW(window, GWL_STYLE, windowed.style & ~WS_OVERLAPPEDWINDOW);
    const RECT& r = monitor.rcMonitor;
    SetWindowPos(window, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
  } else {
    SetWindowLongW(window, GWL_STYLE, windowed.style);
    SetWindowPlacement(window, &windowed.placement);
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
  }
  windowed.full = !windowed.full;
  invalid = true;
}

void PointerAt(int x, int y, int& screenX, int& screenY) {
  RECT client;
  GetClientRect(window, &client);
  machine::ScreenPointAt(machine::PlacementIn(client.right, client.bottom), x, y, screenX, screenY);
}

}  // namespace win32

namespace win32 {

int64_t Now() {
  return host::Now();
}
int64_t WallClock() {
  return host::WallClock();
}

void Present(machine::Session&) {
  if (!IsWindowVisible(win32::window)) return;
  const machine::Frame now = machine::CurrentFrame();
  if (now == win32::shown && !win32::invalid) return;
  win32::shown = now;
  win32::invalid = false;
  machine::RenderScreen(machine::screen, now.blinkOn, win32::picture);
  if (now.pointer) machine::DrawPointer(win32::picture, now.x, now.y);
  if (const HDC dc = GetDC(win32::window)) {
    win32::Paint(dc);
    ReleaseDC(win32::window, dc);
  }
}

// The window gives way while the command runs, as the DOS screen did to the program.
void GiveFrontToConsole(bool given) {
  const bool shown = !given;
  ::ShowWindow(win32::window, shown ? SW_SHOW : SW_HIDE);
  win32::ShowConsole(!shown);
  if (shown) {
    SetForegroundWindow(win32::window);
    win32::invalid = true;
  }
}

// The window shows the session; it has nothing to say about it in words.
void Report(std::string_view) {}

}  // namespace win32
