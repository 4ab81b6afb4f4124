// SPDX-License-Identifier: GPL-2.0-or-later
// Strict modes on a POSIX host: owners and mode bits of a file and the directories that
// hold it, each judged by the descriptor it was opened by, so that what is judged is what
// is read whatever another user renames meanwhile.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>
#include <utility>

#include "files.h"
#include "host.h"

namespace host {

namespace {

constexpr uid_t kRoot = 0;
constexpr mode_t kWritableByOthers = S_IWGRP | S_IWOTH;
// The kernel's own limit on the symlinks of one name.
constexpr int kMostLinks = 40;

// A descriptor that closes itself; AT_FDCWD stands for the current directory.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int Fd() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0 || fd_ == AT_FDCWD; }

 private:
  int fd_;
};

bool OwnedByAnother(const struct stat& info) {
  return info.st_uid != ::geteuid() && info.st_uid != kRoot;
}

bool WritableByOthers(const struct stat& info) {
  return (info.st_mode & kWritableByOthers) != 0;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Where the directory of a descriptor lies now, for what is said of it.
std::string PathOf(int folder) {
  char path[PATH_MAX];
  const std::string self = "/proc/self/fd/" + std::to_string(folder);
  const ssize_t n = ::readlink(self.c_str(), path, sizeof path);
  return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string("?");
}

// The directory and those above it, as far as the first that only its owner, root or
// the user, may write; the root directory is the last. A sticky directory that others
// may write, as /tmp, keeps them from replacing what is ours in it, but not whoever may
// write the directory above from replacing it whole. False when all of them are
// trusted; a directory that cannot be looked at is left to the opening to refuse. Where
// the directory is the one the name gives, the judgement names none.
bool DistrustFolders(int folder, bool named, Judgement& judgement) {
  Descriptor above(-1);
  int at = folder;
  for (bool first = true;; first = false) {
    struct stat info;
    if (::fstat(at, &info) != 0) return false;
    Distrust distrust = Distrust::None;
    if (OwnedByAnother(info)) {
      distrust = Distrust::DirectoryOwner;
    } else if (!WritableByOthers(info)) {
      return false;
    } else if ((info.st_mode & S_ISVTX) == 0) {
      distrust = Distrust::DirectoryWritable;
    }
    if (distrust != Distrust::None) {
      judgement = {distrust, named && first ? std::string() : PathOf(at)};
      return true;
    }
    Descriptor parent(::openat(at, "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat up;
    if (!parent.IsOpen() || ::fstat(parent.Fd(), &up) != 0 || SameFile(up, info)) return false;
    above = std::move(parent);
    at = above.Fd();
  }
}

// The file by its descriptor. A second name in a directory others may write could be
// one another user planted there for a file of ours, which then reads as this file.
void JudgeFile(int fd, int folder, Judgement& judgement) {
  struct stat info, holder;
  if (::fstat(fd, &info) != 0) return;
  if (OwnedByAnother(info)) {
    judgement.distrust = Distrust::FileOwner;
  } else if (WritableByOthers(info)) {
    judgement.distrust = Distrust::FileWritable;
  } else if (info.st_nlink > 1 && ::fstat(folder, &holder) == 0 && WritableByOthers(holder)) {
    judgement.distrust = Distrust::FileLinked;
  }
}

bool ReadLink(int folder, const std::string& leaf, std::string& target) {
  char text[PATH_MAX];
  const ssize_t n = ::readlinkat(folder, leaf.c_str(), text, sizeof text);
  if (n < 0) return false;
  if (static_cast<size_t>(n) == sizeof text) {
    errno = ENAMETOOLONG;
    return false;
  }
  target.assign(text, static_cast<size_t>(n));
  return true;
}

}  // namespace

// The name's directories are the kernel's to find; its last name is followed here, one
// symlink at a time, each from the directory that holds it, so that the directory of the
// file opened is known by descriptor. The first distrust found is the one given.
Failure OpenJudged(const std::string& name, File& file, Judgement& judgement) {
  judgement = {};
  Descriptor from(AT_FDCWD);
  std::string path = name;
  for (int links = 0; links <= kMostLinks; ++links) {
    const size_t slash = path.rfind('/');
    const std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string folderName = slash == std::string::npos ? "."
                                   : slash == 0               ? "/"
                                                              : path.substr(0, slash);
    Descriptor folder(::openat(from.Fd(), folderName.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.IsOpen()) return OpenFailure(errno);
    const bool named = links == 0;
    const int fd = OpenFdAt(folder.Fd(), leaf, O_RDONLY | O_NOFOLLOW);
    if (fd >= 0) {
      const Failure shared = Share(fd, Access::Read, file);
      if (shared != Failure::None || judgement.distrust != Distrust::None) return shared;
      if (!DistrustFolders(folder.Fd(), named, judgement)) JudgeFile(fd, folder.Fd(), judgement);
      return Failure::None;
    }
    // O_NOFOLLOW refuses a symlink so, and only a symlink.
    if (errno != ELOOP) return OpenFailure(errno);
    if (judgement.distrust == Distrust::None) DistrustFolders(folder.Fd(), named, judgement);
    if (!ReadLink(folder.Fd(), leaf, path)) return OpenFailure(errno);
    from = std::move(folder);
  }
  return OpenFailure(ELOOP);
}

}  // namespace host
