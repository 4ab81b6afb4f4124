// SPDX-License-Identifier: GPL-2.0-or-later
// Asks TomeRack's window to close as another program does, by SendMessage's WM_CLOSE,
// which reaches the window by no message queue. Fails when there is no such window.
//
//   sendclose
#include <windows.h>

int main() {
  const HWND window = FindWindowW(L"TomeRack", L"TomeRack");
  if (window == nullptr) return 1;
  SendMessageW(window, WM_CLOSE, 0, 0);
  return 0;
}
