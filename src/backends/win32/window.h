// SPDX-License-Identifier: GPL-2.0-or-later
// What the window backend's files share.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>

namespace machine {
class Session;
}

namespace win32 {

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
void OfferSelection(std::string_view utf8, bool toClipboard);
void SetTitle(std::string_view utf8);

// The window's own title, shown but while a command names another.
inline constexpr wchar_t kTitle[] = L"TomeRack";

// The window, from Open to Close.
extern HWND window;

// The message handler of the window's keys, pointer and close; false for a message it
// leaves to Windows. The keys go to the session that waits for input (the window's user
// data while WaitForInput dispatches), none while none waits.
bool HandleInput(UINT message, WPARAM wparam, LPARAM lparam);
// The window was closed: the run ends after the messages waiting now are handled.
bool CloseRequested();

// Paints the latest picture into the window's client area.
void Paint(HDC dc);
void ToggleFullscreen();
void ShowConsole(bool shown);
// A point of the client area as the screen pixel under it.
void PointerAt(int x, int y, int& screenX, int& screenY);

}  // namespace win32
