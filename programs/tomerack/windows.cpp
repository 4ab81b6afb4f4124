// SPDX-License-Identifier: GPL-2.0-or-later
// On Windows the window is TomeRack's own, and a book's command goes to cmd.exe.
#include <windows.h>
#include <cstdio>
#include "win32/win32.h"
#include "window.h"

const char kUserShelfHelp[] = "Your own shelf directory is %APPDATA%\\tomerack.";
const char kUserShelfUnknown[] = "APPDATA is not set";
const char kUserFlagHelp[] = "start in your own shelf directory (made if missing)";
const char kSpeakerHelp[] = "--speak says its texts with the program named in TOMERACK_SPEAK.";
const char kManualHint[] = "/? shows this help too. See README.txt beside tomerack.exe.";

// A program of the Windows subsystem starts without a console: started from a prompt,
// it writes into the prompt's, unless its output was sent elsewhere.
void PrepareOutput() {
  const bool output = GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) != FILE_TYPE_UNKNOWN;
  const bool errors = GetFileType(GetStdHandle(STD_ERROR_HANDLE)) != FILE_TYPE_UNKNOWN;
  if ((output && errors) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (!output) std::freopen("CONOUT$", "w", stdout);
  if (!errors) std::freopen("CONOUT$", "w", stderr);
}

// The Windows window opens as it always has: its command line has no window options.
void AddWindowOptions(CLI::App&, WindowChoice&) {}

bool OpenWindow(const WindowChoice&) {
  return win32::Open();
}

void CloseWindow() {
  win32::Close();
}

// The Windows window is not found by its shelf: a second start says the shelf is open.
bool BringOpenShelfForward(bool& cameForward) {
  cameForward = false;
  return false;
}

const backend::Backend& WindowBackend() {
  return win32::kBackend;
}
