// SPDX-License-Identifier: GPL-2.0-or-later
// Files on Windows. DOS's sharing is Windows's own: the share mode of CreateFile lets
// other openings read, or write, while this one is open, whichever process they are in,
// so no lock of our own is needed.
#include <windows.h>

#include <algorithm>
#include <string>

#include "host.h"
#include "win32/wide.h"

namespace host {

namespace {

// Larger transfers are split: ReadFile and WriteFile count in 32 bits.
constexpr size_t kMaxTransfer = 1u << 30;

HANDLE Handle(File file) {
  return reinterpret_cast<HANDLE>(file.handle);
}

File Wrap(HANDLE handle) {
  return File{reinterpret_cast<intptr_t>(handle)};
}

OVERLAPPED At(int64_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
  return at;
}

// A name that opens a device (CON, NUL, COM1) or a directory is no file of DOS's.
bool IsRegular(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info;
  return GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info) &&
         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

Failure Open(const std::string& name, DWORD access, DWORD share, DWORD disposition, File& file) {
  const HANDLE handle = CreateFileW(win32::Path(name).c_str(), access, share, nullptr, disposition,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return win32::LastFailure();
  if (!IsRegular(handle)) {
    CloseHandle(handle);
    return Failure::Denied;
  }
  file = Wrap(handle);
  return Failure::None;
}

// Writes all n bytes, at the offset when there is one.
Failure WriteAll(File file, const int64_t* offset, const uint8_t* data, size_t n) {
  size_t done = 0;
  while (done < n) {
    const auto chunk = static_cast<DWORD>(std::min(n - done, kMaxTransfer));
    OVERLAPPED at = offset ? At(*offset + static_cast<int64_t>(done)) : OVERLAPPED{};
    DWORD wrote = 0;
    if (!WriteFile(Handle(file), data + done, chunk, &wrote, offset ? &at : nullptr)) {
      return win32::LastFailure();
    }
    if (wrote == 0) return Failure::DiskFull;
    done += wrote;
  }
  return Failure::None;
}

}  // namespace

Failure OpenShared(const std::string& name, Access access, File& file) {
  const bool reading = access == Access::Read;
  return Open(name, reading ? GENERIC_READ : GENERIC_WRITE,
              reading ? FILE_SHARE_READ : FILE_SHARE_WRITE, OPEN_EXISTING, file);
}

Failure CreateEmpty(const std::string& name) {
  // No access asked for, so no other opening's sharing stands in the way.
  const HANDLE handle = CreateFileW(win32::Path(name).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return win32::LastFailure();
  CloseHandle(handle);
  return Failure::None;
}

Failure OpenEmptied(const std::string& name, File& file) {
  return Open(name, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS, file);
}

Failure ReadAt(File file, int64_t offset, uint8_t* out, size_t n, size_t& got) {
  got = 0;
  while (got < n) {
    const auto chunk = static_cast<DWORD>(std::min(n - got, kMaxTransfer));
    OVERLAPPED at = At(offset + static_cast<int64_t>(got));
    DWORD read = 0;
    if (!ReadFile(Handle(file), out + got, chunk, &read, &at)) {
      if (GetLastError() == ERROR_HANDLE_EOF) return Failure::None;
      return win32::LastFailure();
    }
    if (read == 0) return Failure::None;
    got += read;
  }
  return Failure::None;
}

Failure WriteAt(File file, int64_t offset, const uint8_t* data, size_t n) {
  return WriteAll(file, &offset, data, n);
}

Failure Append(File file, const uint8_t* data, size_t n) {
  return WriteAll(file, nullptr, data, n);
}

Failure CreateDraft(const std::string& name, std::string& draft, File& file) {
  draft = name + ".new-" + std::to_string(GetCurrentProcessId());
  Failure failure = Open(draft, GENERIC_WRITE, FILE_SHARE_READ, CREATE_NEW, file);
  if (failure == Failure::Exists) {
    DeleteFileW(win32::Path(draft).c_str());
    failure = Open(draft, GENERIC_WRITE, FILE_SHARE_READ, CREATE_NEW, file);
  }
  return failure;
}

// A live process's draft is open without sharing its deletion: only a dead one's goes.
void RemoveStaleDrafts(const std::string& name) {
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileW(win32::Path(name + ".new-*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  const size_t slash = name.find_last_of("/\\");
  const std::string directory =
      slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
  do {
    DeleteFileW(win32::Path(directory + win32::Utf8(found.cFileName)).c_str());
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

// Windows's drafts have their name from the start.
Failure NameDraft(File, const std::string&) {
  return Failure::None;
}

Failure CheckReplaceable(const std::string& name) {
  const DWORD attributes = GetFileAttributesW(win32::Path(name).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return Failure::None;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return Failure::None;
  const DWORD refused = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DEVICE;
  return (attributes & refused) != 0 ? Failure::Denied : Failure::None;
}

Failure Rename(const std::string& from, const std::string& to) {
  if (MoveFileExW(win32::Path(from).c_str(), win32::Path(to).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return Failure::None;
  }
  return win32::LastFailure();
}

Failure Remove(const std::string& name) {
  return DeleteFileW(win32::Path(name).c_str()) ? Failure::None : win32::LastFailure();
}

Failure WriteStandardOutput(const char* data, size_t n) {
  return WriteAll(Wrap(GetStdHandle(STD_OUTPUT_HANDLE)), nullptr,
                  reinterpret_cast<const uint8_t*>(data), n);
}

// Every write to it was checked: closing it has nothing more to say.
Failure CloseStandardOutput() {
  return Failure::None;
}

Failure SetLength(File file, int64_t length) {
  LARGE_INTEGER at;
  at.QuadPart = length;
  if (SetFilePointerEx(Handle(file), at, nullptr, FILE_BEGIN) && SetEndOfFile(Handle(file))) {
    return Failure::None;
  }
  return win32::LastFailure();
}

Failure Sync(File file) {
  return FlushFileBuffers(Handle(file)) ? Failure::None : win32::LastFailure();
}

Failure CopyPermissions(const std::string&, File) {
  return Failure::None;
}

// Windows writes a rename through itself (MOVEFILE_WRITE_THROUGH).
void SyncDirectory(const std::string&) {}

Failure Close(File& file) {
  if (!file.IsOpen()) return Failure::None;
  const bool closed = CloseHandle(Handle(file)) != 0;
  file = File{};
  return closed ? Failure::None : win32::LastFailure();
}

}  // namespace host
