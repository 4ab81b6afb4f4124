// SPDX-License-Identifier: GPL-2.0-or-later
// On Windows the window is TomeRack's own, and a book's command goes to cmd.exe.
#include <windows.h>
#include <cstdio>
#include "win32/interrupt.h"
#include "win32/wide.h"
#include "win32/win32.h"
#include "window.h"

// A program of the Windows subsystem starts without a console: started from a prompt,
// it writes into the prompt's, unless its output was sent elsewhere. Ctrl+C there, as
// in the console of a book's command later, ends no TomeRack.
void PrepareOutput() {
  host::win32::TakeInterrupts();
  const bool output = GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) != FILE_TYPE_UNKNOWN;
  const bool errors = GetFileType(GetStdHandle(STD_ERROR_HANDLE)) != FILE_TYPE_UNKNOWN;
  if ((output && errors) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (!output) std::freopen("CONOUT$", "w", stdout);
  if (!errors) std::freopen("CONOUT$", "w", stderr);
}

// An existing shelf opened for writing, as the run will; a missing one made and at once
// removed again by its closing, which leaves nothing where it could be made. A shelf
// that another program has open is one this directory holds.
bool StartDirectoryHoldsShelf(const char* shelfName) {
  const std::wstring name = host::win32::Wide(shelfName);
  constexpr DWORD kEveryShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  HANDLE file = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, kEveryShare, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND) {
    file = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  }
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
    return true;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION;
}

// The Windows window opens as it always has: its command line has no window options.
void AddWindowOptions(CLI::App&, WindowChoice&) {}

bool OpenWindow(const WindowChoice&) {
  return win32::Open();
}

void CloseWindow() {
  win32::Close();
}

// The window is found by the property naming its shelf, and shows itself in front.
bool BringOpenShelfForward(bool& cameForward) {
  cameForward = win32::BringForward();
  return cameForward;
}

const backend::Backend& WindowBackend() {
  return win32::kBackend;
}
