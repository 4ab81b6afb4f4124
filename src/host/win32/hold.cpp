// SPDX-License-Identifier: GPL-2.0-or-later
// One process's hold on a directory, on Windows: a named mutex of the session's own for
// each directory. A lock on the directory itself would keep cmd.exe and the books'
// programs from entering it; the mutex ends with the process however it ends, and is
// not inherited by the programs it starts.
#include <windows.h>

#include <cwctype>
#include <string>
#include <string_view>

#include "host.h"

namespace host {

namespace {

// FNV-1a of the directory's full name, of any case: a mutex's name has a bounded length
// and no backslash, and Windows's names have no case.
uint64_t NamePrint(const std::wstring& path) {
  uint64_t print = 0xCBF29CE484222325;
  for (const wchar_t c : path) print = (print ^ std::towupper(c)) * 0x100000001B3;
  return print;
}

}  // namespace

Failure HoldDirectory(File& hold) {
  const DWORD size = GetCurrentDirectoryW(0, nullptr);
  std::wstring path(size, L'\0');
  path.resize(GetCurrentDirectoryW(size, path.data()));
  if (path.empty()) return Failure::None;
  wchar_t name[64];
  swprintf(name, 64, L"Local\\TomeRack-%016llx", static_cast<unsigned long long>(NamePrint(path)));
  const HANDLE mutex = CreateMutexW(nullptr, FALSE, name);
  if (mutex == nullptr) return Failure::None;
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    return Failure::Locked;
  }
  hold = File{reinterpret_cast<intptr_t>(mutex)};
  return Failure::None;
}

// The mutex goes with its last handle.
void ReleaseHold(File& hold) {
  Close(hold);
}

// A handle that lets others rename and remove the directory, as a POSIX descriptor does.
Failure OpenCurrentDirectory(File& directory) {
  const HANDLE handle = CreateFileW(L".", 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return Failure::None;
  directory = File{reinterpret_cast<intptr_t>(handle)};
  return Failure::None;
}

// Entered by the name the directory has now; a removed one has none.
bool ReturnTo(File directory) {
  const HANDLE handle = reinterpret_cast<HANDLE>(directory.handle);
  const DWORD size = GetFinalPathNameByHandleW(handle, nullptr, 0, FILE_NAME_NORMALIZED);
  if (size == 0) return false;
  std::wstring path(size, L'\0');
  const DWORD got = GetFinalPathNameByHandleW(handle, path.data(), size, FILE_NAME_NORMALIZED);
  if (got == 0 || got >= size) return false;
  path.resize(got);
  // The name comes in its long form, which the current directory is not given in.
  static constexpr std::wstring_view kLong = L"\\\\?\\", kLongShare = L"\\\\?\\UNC\\";
  if (path.starts_with(kLongShare)) {
    path.replace(0, kLongShare.size(), L"\\\\");
  } else if (path.starts_with(kLong)) {
    path.erase(0, kLong.size());
  }
  return SetCurrentDirectoryW(path.c_str()) != 0;
}

}  // namespace host
