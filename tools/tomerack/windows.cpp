// SPDX-License-Identifier: GPL-2.0-or-later
// On Windows the window is TomeRack's own, and a book's command goes to cmd.exe.
#include "platform/win32/win32.h"
#include "window.h"

const char kUserShelfHelp[] = "Your own shelf directory is %APPDATA%\\tomerack.";
const char kUserShelfUnknown[] = "APPDATA is not set";

// The Windows window opens as it always has: its command line has no window options.
void AddWindowOptions(CLI::App&, WindowChoice&) {}

bool OpenWindow(const WindowChoice&) {
  return win32::Open();
}

void CloseWindow() {
  win32::Close();
}

// The Windows window is not found by its shelf: a second start says the shelf is open.
bool BringOpenShelfForward() {
  return false;
}
