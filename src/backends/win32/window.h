// SPDX-License-Identifier: GPL-2.0-or-later
// What the window backend's files share.
#pragma once

#include <windows.h>

namespace win32 {

// The window, from Open to Close.
extern HWND window;

// The message handler of the window's keys, pointer and close; false for a message it
// leaves to Windows.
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
