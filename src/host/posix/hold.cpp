// SPDX-License-Identifier: GPL-2.0-or-later
// One process's hold on a directory, on a POSIX host: a lock on a file named for the
// directory's device and inode, in a folder of the user's alone ($XDG_RUNTIME_DIR/tomerack,
// else tomerack/holds in its state folder, ~/.local/state). A lock on the directory itself needs it
// opened for reading, which a directory of mode 0311 refuses, and any user who can read
// the directory could take that lock first and keep TomeRack out of it.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "door.h"
#include "host.h"

namespace host {

namespace {

constexpr mode_t kOwnerOnly = 0600;
constexpr mode_t kOthersAll = S_IRWXG | S_IRWXO;
constexpr mode_t kOthersWrite = S_IWGRP | S_IWOTH;

// A variable's value if it is an absolute path, else empty.
std::string AbsolutePath(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && value[0] == '/' ? std::string(value) : std::string();
}

// Whether a folder for the holds is the user's, no symlink, and closed to others: to
// writing for one on the way, to everything for the holds' own. Another user who could
// write there could take a lock named for a directory first, and keep its TomeRack out,
// or remove a holder's lock and door, and let a second one in beside it. Said on
// standard error when it stands but is not fit, once for the process: a start looks for
// the folder more than once.
bool Fit(const std::string& folder, mode_t closed) {
  struct stat info;
  if (::lstat(folder.c_str(), &info) != 0) return false;
  if (S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & closed) == 0) {
    return true;
  }
  static std::set<std::string> said;
  if (!said.insert(folder).second) return false;
  std::fprintf(stderr, "TomeRack: %s: %s, so no hold is kept there\n", folder.c_str(),
               closed == kOthersAll ? "not a folder of yours alone (mode 0700)"
                                    : "not a folder of yours that only you may write");
  return false;
}

// Makes the folder when it is missing; true when it is fit.
bool MakeFit(const std::string& folder, mode_t closed) {
  std::string reason;
  return MakeDirectory(folder, reason) && Fit(folder, closed);
}

// The folder of the holds, made when missing; empty when there is none to be had. The
// runtime folder serves only as the XDG rules have it, the user's with mode 0700.
std::string HoldFolder() {
  if (const std::string runtime = AbsolutePath("XDG_RUNTIME_DIR"); !runtime.empty()) {
    const std::string folder = runtime + "/tomerack";
    if (Fit(runtime, kOthersAll) && MakeFit(folder, kOthersAll)) return folder;
  }
  std::vector<std::string> folders;
  if (const std::string state = AbsolutePath("XDG_STATE_HOME"); !state.empty()) {
    folders = {state};
  } else if (const std::string home = AbsolutePath("HOME"); !home.empty()) {
    folders = {home + "/.local", home + "/.local/state"};
  } else {
    return {};
  }
  folders.push_back(folders.back() + "/tomerack");
  folders.push_back(folders.back() + "/holds");
  for (const std::string& folder : folders) {
    const mode_t closed = folder == folders.back() ? kOthersAll : kOthersWrite;
    if (!MakeFit(folder, closed)) return {};
  }
  return folders.back();
}

std::string Hex(uint64_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  do {
    text.insert(text.begin(), kDigits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  return text;
}

}  // namespace

std::string LockName() {
  struct stat here;
  if (::stat(".", &here) != 0) return {};
  const std::string folder = HoldFolder();
  if (folder.empty()) return {};
  return folder + "/" + Hex(here.st_dev) + "-" + Hex(here.st_ino);
}

namespace {

// 0 when taken, else errno's value.
int Lock(int fd) {
  int locked;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  return locked == 0 ? 0 : errno;
}

// The lock file's names by the holds' descriptors, for their removal.
std::map<int, std::string> lockNames;

}  // namespace

// The lock belongs to this opening of the lock file, which the programs started later do
// not inherit (O_CLOEXEC): it ends with the process however that ends. A holder removes
// the file before it lets go; a process that locked it meanwhile holds a file no longer
// named, sees so and tries again on a new one. Without a folder of the user's own the
// directory itself is locked, where it can be read.
Failure HoldDirectory(File& hold) {
  const std::string name = LockName();
  if (name.empty()) {
    const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Failure::None;
    if (Lock(fd) == EWOULDBLOCK) {
      ::close(fd);
      return Failure::Locked;
    }
    hold = File{fd};
    return Failure::None;
  }
  for (;;) {
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kOwnerOnly);
    if (fd < 0) return Failure::None;
    const int error = Lock(fd);
    struct stat locked, named;
    if (error == 0 && (::fstat(fd, &locked) != 0 || ::stat(name.c_str(), &named) != 0 ||
                       locked.st_ino != named.st_ino || locked.st_dev != named.st_dev)) {
      ::close(fd);
      continue;
    }
    if (error != 0) {
      ::close(fd);
      return error == EWOULDBLOCK ? Failure::Locked : Failure::None;
    }
    lockNames[fd] = name;
    OpenDoor(name);
    hold = File{fd};
    return Failure::None;
  }
}

void ReleaseHold(File& hold) {
  if (!hold.IsOpen()) return;
  const auto named = lockNames.find(static_cast<int>(hold.handle));
  if (named != lockNames.end()) {
    CloseDoor(named->second);
    ::unlink(named->second.c_str());
    lockNames.erase(named);
  }
  Close(hold);
}

// O_PATH opens a directory that may not be read, and enters it again by fchdir.
Failure OpenCurrentDirectory(File& directory) {
  const int fd = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Failure::None;
  directory = File{fd};
  return Failure::None;
}

// A removed directory keeps no link: entered again it would be empty and unwritable.
bool ReturnTo(File directory) {
  const int fd = static_cast<int>(directory.handle);
  struct stat info;
  return ::fstat(fd, &info) == 0 && info.st_nlink > 0 && ::fchdir(fd) == 0;
}

}  // namespace host
