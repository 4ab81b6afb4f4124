// SPDX-License-Identifier: GPL-2.0-or-later
// Drives and directories on Windows: the drive letters are real, and each drive keeps
// its own current directory.
#include <windows.h>

#include <algorithm>

#include "host.h"
#include "win32/wide.h"

namespace host {

namespace {

constexpr int kDrives = 26;

// "X:\" at the start of a path: the drive's number, or -1.
int DriveOf(const std::wstring& path) {
  if (path.size() < 3 || path[1] != L':' || path[2] != L'\\') return -1;
  const wchar_t letter = path[0] & ~L' ';
  return letter >= L'A' && letter <= L'Z' ? letter - L'A' : -1;
}

// The current directory as the system writes it: "X:\..." on a drive.
bool HostCurrentDirectory(std::wstring& current) {
  const DWORD size = GetCurrentDirectoryW(0, nullptr);
  if (size == 0) return false;
  current.assign(size, L'\0');
  const DWORD length = GetCurrentDirectoryW(size, current.data());
  if (length == 0 || length >= size) return false;
  current.resize(length);
  return true;
}

}  // namespace

bool CurrentDirectory(int& drive, std::vector<std::string>& names) {
  std::wstring current;
  if (!HostCurrentDirectory(current) || (drive = DriveOf(current)) < 0) return false;
  names.clear();
  for (size_t at = 3; at < current.size();) {
    const size_t end = std::min(current.size(), current.find(L'\\', at));
    names.push_back(win32::Utf8(current.substr(at, end - at)));
    at = end + 1;
  }
  return true;
}

bool DriveExists(int drive) {
  return drive >= 0 && drive < kDrives && (GetLogicalDrives() >> drive & 1) != 0;
}

std::string DriveRoot(int drive) {
  return {static_cast<char>('A' + drive), ':', '/'};
}

bool SelectDrive(int drive) {
  if (!DriveExists(drive)) return false;
  std::wstring current;
  if (HostCurrentDirectory(current) && DriveOf(current) == drive) return true;
  // "D:" alone names the drive's current directory, which the environment keeps as "=D:"
  // for the processes that cmd.exe starts; a drive never visited is at its root.
  const wchar_t letter = static_cast<wchar_t>(L'A' + drive);
  const wchar_t name[] = {L'=', letter, L':', L'\0'};
  wchar_t kept[MAX_PATH];
  const DWORD length = GetEnvironmentVariableW(name, kept, MAX_PATH);
  if (length > 0 && length < MAX_PATH && SetCurrentDirectoryW(kept)) return true;
  const wchar_t root[] = {letter, L':', L'\\', L'\0'};
  return SetCurrentDirectoryW(root) != 0;
}

bool ChangeDirectory(const std::string& path) {
  if (!SetCurrentDirectoryW(win32::Path(path).c_str())) return false;
  // Kept as cmd.exe keeps it, so that coming back to the drive comes back here.
  std::wstring current;
  if (HostCurrentDirectory(current) && DriveOf(current) >= 0) {
    const wchar_t name[] = {L'=', current[0], L':', L'\0'};
    SetEnvironmentVariableW(name, current.c_str());
  }
  return true;
}

std::string ShortName(const std::string& path) {
  const std::wstring wide = win32::Path(path);
  const DWORD size = GetShortPathNameW(wide.c_str(), nullptr, 0);
  if (size == 0) return {};
  std::wstring shortPath(size, L'\0');
  const DWORD length = GetShortPathNameW(wide.c_str(), shortPath.data(), size);
  if (length == 0 || length >= size) return {};
  shortPath.resize(length);
  const size_t last = shortPath.find_last_of(L"\\/");
  return win32::Utf8(last == std::wstring::npos ? shortPath : shortPath.substr(last + 1));
}

Kind KindOf(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(win32::Path(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return Kind::None;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? Kind::Directory : Kind::File;
}

bool ListDirectory(const std::string& directory, std::vector<std::string>& names) {
  std::string pattern = directory;
  if (!pattern.empty() && pattern.back() != '\\' && pattern.back() != '/') pattern += '\\';
  pattern += '*';
  WIN32_FIND_DATAW entry;
  const HANDLE listing = FindFirstFileW(win32::Path(pattern).c_str(), &entry);
  if (listing == INVALID_HANDLE_VALUE) return false;
  names.clear();
  do {
    const std::wstring name = entry.cFileName;
    if (name != L"." && name != L"..") names.push_back(win32::Utf8(name));
  } while (FindNextFileW(listing, &entry));
  FindClose(listing);
  return true;
}

}  // namespace host
