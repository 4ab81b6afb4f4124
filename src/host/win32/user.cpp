// SPDX-License-Identifier: GPL-2.0-or-later
// The user's folders and the system's words for a failure on Windows.
#include <windows.h>

#include "host.h"
#include "win32/wide.h"

namespace host {

const char kPathSeparators[] = "/\\";

std::string ConfigDirectory() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetEnvironmentVariableW(L"APPDATA", path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  return win32::Utf8(path);
}

// A new directory inherits its parent's permissions: under the user's profile those are
// the user's alone.
bool MakeDirectory(const std::string& path, std::string& reason) {
  const std::wstring wide = win32::Path(path);
  if (CreateDirectoryW(wide.c_str(), nullptr)) return true;
  const DWORD error = GetLastError();
  const DWORD standing = GetFileAttributesW(wide.c_str());
  if (standing != INVALID_FILE_ATTRIBUTES && (standing & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return true;
  }
  SetLastError(error == ERROR_ALREADY_EXISTS ? ERROR_DIRECTORY : error);
  reason = LastError();
  return false;
}

std::string LastError() {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, GetLastError(), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring words = length > 0 ? std::wstring(text, length) : L"unknown error";
  LocalFree(text);
  // The system's words end with a full stop and a line break.
  while (!words.empty() &&
         (words.back() == L'\n' || words.back() == L'\r' || words.back() == L'.')) {
    words.pop_back();
  }
  return win32::Utf8(words);
}

}  // namespace host
