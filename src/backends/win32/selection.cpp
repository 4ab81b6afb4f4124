// SPDX-License-Identifier: GPL-2.0-or-later
// Text the console selected, for the desktop's other programs: Windows has a clipboard
// and no primary selection. The window's title while a command names one.
#include <windows.h>

#include <cstring>
#include <string>

#include "win32/wide.h"
#include "win32/window.h"

namespace win32 {

namespace {

// The text in memory the clipboard takes, ended by a null character; the clipboard owns
// it once given.
HGLOBAL ClipboardText(const std::wstring& text) {
  const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (memory == nullptr) return nullptr;
  void* at = GlobalLock(memory);
  if (at == nullptr) {
    GlobalFree(memory);
    return nullptr;
  }
  std::memcpy(at, text.c_str(), bytes);
  GlobalUnlock(memory);
  return memory;
}

}  // namespace

void OfferSelection(std::string_view utf8, bool toClipboard) {
  if (!toClipboard || !OpenClipboard(window)) return;
  EmptyClipboard();
  HGLOBAL memory = ClipboardText(host::win32::Wide(std::string(utf8)));
  if (memory != nullptr && SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
    GlobalFree(memory);
  }
  CloseClipboard();
}

void SetTitle(std::string_view utf8) {
  if (window == nullptr) return;
  const std::wstring title =
      utf8.empty() ? std::wstring(kTitle) : host::win32::Wide(std::string(utf8));
  SetWindowTextW(window, title.c_str());
}

}  // namespace win32
