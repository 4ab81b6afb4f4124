// SPDX-License-Identifier: GPL-2.0-or-later
// One process's hold on a directory, on Windows: a named mutex of the session's own for
// each directory. A lock on the directory itself would keep cmd.exe and the books'
// programs from entering it; the mutex ends with the process however it ends, and is
// not inherited by the programs it starts.
#include <windows.h>

#include <cwctype>
#include <string>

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

}  // namespace host
