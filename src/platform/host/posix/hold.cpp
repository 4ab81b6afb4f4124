// SPDX-License-Identifier: GPL-2.0-or-later
// One process's hold on a directory, on a POSIX host: a lock on a file named for the
// directory's device and inode, in a folder of the user's own ($XDG_RUNTIME_DIR/tomerack,
// else tomerack/holds in the settings folder). A lock on the directory itself needs it
// opened for reading, which a directory of mode 0311 refuses, and any user who can read
// the directory could take that lock first and keep TomeRack out of it. The lock files
// stay, one empty file per directory: one removed while another process waits to lock it
// would let two processes hold the directory.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/host/host.h"

namespace host {

namespace {

constexpr mode_t kOwnerOnly = 0600;

// The folder of the holds, made when missing; empty when there is none to be had.
std::string HoldFolder() {
  std::string reason;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') {
    const std::string folder = std::string(runtime) + "/tomerack";
    if (MakeDirectory(folder, reason)) return folder;
  }
  const std::string config = ConfigDirectory();
  if (config.empty()) return {};
  for (const std::string& folder : {config, config + "/tomerack", config + "/tomerack/holds"}) {
    if (!MakeDirectory(folder, reason)) return {};
  }
  return config + "/tomerack/holds";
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

// The lock belongs to this opening of the lock file, which the programs started later do
// not inherit (O_CLOEXEC): it ends with the process however that ends.
Failure HoldDirectory(File& hold) {
  struct stat here;
  if (::stat(".", &here) != 0) return Failure::None;
  const std::string folder = HoldFolder();
  if (folder.empty()) return Failure::None;
  const std::string name = folder + "/" + Hex(here.st_dev) + "-" + Hex(here.st_ino);
  const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kOwnerOnly);
  if (fd < 0) return Failure::None;
  int locked;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0 && errno == EWOULDBLOCK) {
    ::close(fd);
    return Failure::Locked;
  }
  hold = File{fd};
  return Failure::None;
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
