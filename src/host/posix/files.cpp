// SPDX-License-Identifier: GPL-2.0-or-later
// Files on a POSIX host. DOS's sharing is modelled with open-file-description locks on
// marker bytes far beyond any offset the file really uses. A reader holds a shared lock
// on the reader marker; each writer holds an exclusive lock on a writer marker of its
// own, the first free one of a range, so that writers need no read access and still do
// not exclude one another. An opening first takes its own lock and only then looks for
// the other kind: of a reader and a writer that race, at least one sees the other and
// gives way.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <mutex>
#include <string>

#include "files.h"
#include "host.h"

namespace host {

namespace {

constexpr off_t kReaderMarker = off_t{1} << 62;
constexpr off_t kFirstWriterMarker = kReaderMarker + 1;
constexpr off_t kWriterMarkers = off_t{1} << 20;
constexpr mode_t kOwnerOnly = 0600;
// A draft is named for its file, this mark and its process's number.
constexpr char kDraftMark[] = ".new-";
constexpr size_t kLongestNumber = 9;

}  // namespace

Failure OpenFailure(int error) {
  switch (error) {
    case ENOENT:
      return Failure::Missing;
    case EMFILE:
    case ENFILE:
    case ENOSPC:  // no room for the new directory entry
    case EDQUOT:
      return Failure::TooMany;
    default:
      return Failure::Other;
  }
}

namespace {

Failure WriteFailure(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return Failure::DiskFull;
    default:
      return Failure::Other;
  }
}

Failure LockFailure(int error) {
  switch (error) {
    case EAGAIN:
    case EACCES:
      return Failure::Locked;
    case EINVAL:  // the file system has no open-file-description locks
    case ENOLCK:
      return Failure::NoSharing;
    default:
      return Failure::Other;
  }
}

// A file-size limit must end a write with "Disk full", not kill the program, so the
// signal is ignored from the first opening on. Host commands get it back (process.cpp).
void IgnoreFileSizeSignal() {
  static std::once_flag once;
  std::call_once(once, [] { std::signal(SIGXFSZ, SIG_IGN); });
}

int OpenFd(const std::string& name, int flags) {
  return OpenFdAt(AT_FDCWD, name, flags);
}

struct flock Marker(short type, off_t start, off_t length) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = length;
  return lock;
}

// None when taken, Locked when another opening holds it.
Failure TryLock(int fd, struct flock lock) {
  if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return Failure::None;
  return LockFailure(errno);
}

Failure HeldElsewhere(int fd, struct flock lock) {
  if (::fcntl(fd, F_OFD_GETLK, &lock) != 0) return LockFailure(errno);
  return lock.l_type != F_UNLCK ? Failure::Locked : Failure::None;
}

Failure TakeReaderShare(int fd) {
  if (const Failure failed = TryLock(fd, Marker(F_RDLCK, kReaderMarker, 1));
      failed != Failure::None) {
    return failed;
  }
  return HeldElsewhere(fd, Marker(F_WRLCK, kFirstWriterMarker, kWriterMarkers));
}

Failure TakeWriterShare(int fd) {
  for (off_t marker = kFirstWriterMarker;; ++marker) {
    if (marker == kFirstWriterMarker + kWriterMarkers) return Failure::TooMany;
    const Failure failed = TryLock(fd, Marker(F_WRLCK, marker, 1));
    if (failed == Failure::None) break;
    if (failed != Failure::Locked) return failed;
  }
  return HeldElsewhere(fd, Marker(F_WRLCK, kReaderMarker, 1));
}

bool IsRegular(int fd) {
  struct stat st;
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// Writes all n bytes through write(at, data, left), which returns what one call wrote.
template <typename WriteCall>
Failure WriteAll(const uint8_t* data, size_t n, WriteCall write) {
  size_t done = 0;
  while (done < n) {
    const ssize_t wrote = write(done, data + done, n - done);
    if (wrote > 0) {
      done += static_cast<size_t>(wrote);
    } else if (wrote == 0) {
      return Failure::DiskFull;
    } else if (errno != EINTR) {
      return WriteFailure(errno);
    }
  }
  return Failure::None;
}

int Fd(File file) {
  return static_cast<int>(file.handle);
}

}  // namespace

// Without waiting: a FIFO in a file's place would otherwise hold the opening until
// another process opened its other end. Regular files ignore the flag.
// A file it creates is its owner's alone: the shelf holds the access code, and a batch
// file the book's commands.
int OpenFdAt(int folder, const std::string& name, int flags) {
  IgnoreFileSizeSignal();
  int fd;
  do {
    fd = ::openat(folder, name.c_str(), flags | O_CLOEXEC | O_NONBLOCK, kOwnerOnly);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

Failure Share(int fd, Access access, File& file) {
  Failure failed = IsRegular(fd) ? Failure::None : Failure::NotRegular;
  if (failed == Failure::None) {
    failed = access == Access::Read ? TakeReaderShare(fd) : TakeWriterShare(fd);
  }
  if (failed != Failure::None) {
    ::close(fd);
    return failed;
  }
  file = File{fd};
  return Failure::None;
}

Failure OpenShared(const std::string& name, Access access, File& file) {
  const int fd = OpenFd(name, access == Access::Read ? O_RDONLY : O_WRONLY);
  if (fd < 0) return OpenFailure(errno);
  return Share(fd, access, file);
}

// A dangling symlink is not followed to make its target, since the creation asks for a
// name nothing holds. Another process creating the file at the same moment is no error.
Failure CreateEmpty(const std::string& name) {
  const int fd = OpenFd(name, O_WRONLY | O_CREAT | O_EXCL);
  if (fd < 0) return errno == EEXIST ? Failure::None : OpenFailure(errno);
  ::close(fd);
  return Failure::None;
}

// Where the file system has nameless files, the draft is one until it is written and
// synced: a process killed while it writes leaves nothing behind. It is named through
// /proc's link to its descriptor.
Failure CreateDraft(const std::string& name, std::string& draft, File& file) {
  draft = name + kDraftMark + std::to_string(::getpid());
  static const bool canName = ::access("/proc/self/fd", X_OK) == 0;
  if (canName) {
    const std::string directory = std::filesystem::path(name).parent_path().string();
    const int fd = OpenFd(directory.empty() ? "." : directory, O_TMPFILE | O_WRONLY);
    if (fd >= 0) {
      file = File{fd};
      return Failure::None;
    }
    // Older kernels say EISDIR, file systems without nameless files EOPNOTSUPP.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return OpenFailure(errno);
  }
  constexpr int kFresh = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW;
  int fd = OpenFd(draft, kFresh);
  if (fd < 0 && errno == EEXIST) {
    ::unlink(draft.c_str());
    fd = OpenFd(draft, kFresh);
  }
  if (fd < 0) return OpenFailure(errno);
  file = File{fd};
  return Failure::None;
}

// A link never follows a symlink at its new name: one planted there fails the link.
Failure NameDraft(File file, const std::string& draft) {
  struct stat st;
  if (::fstat(static_cast<int>(file.handle), &st) != 0) return WriteFailure(errno);
  if (st.st_nlink > 0) return Failure::None;
  ::unlink(draft.c_str());
  const std::string self = "/proc/self/fd/" + std::to_string(file.handle);
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, draft.c_str(), AT_SYMLINK_FOLLOW) != 0) {
    return WriteFailure(errno);
  }
  return Failure::None;
}

// A draft's name ends in its process's number; a process that is gone leaves no one to
// rename it. A number that another process has taken since keeps its draft until then.
void RemoveStaleDrafts(const std::string& name) {
  const std::filesystem::path path(name);
  const std::string prefix = path.filename().string() + kDraftMark;
  const std::filesystem::path directory = path.has_parent_path() ? path.parent_path() : ".";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    const std::string entryName = entry.path().filename().string();
    if (!entryName.starts_with(prefix)) continue;
    const std::string number = entryName.substr(prefix.size());
    if (number.empty() || number.size() > kLongestNumber ||
        number.find_first_not_of("0123456789") != std::string::npos) {
      continue;
    }
    if (::kill(static_cast<pid_t>(std::stol(number)), 0) != 0 && errno == ESRCH) {
      ::unlink(entry.path().c_str());
    }
  }
}

Failure CheckReplaceable(const std::string& name) {
  struct stat st;
  if (::lstat(name.c_str(), &st) != 0) return Failure::None;
  if (S_ISLNK(st.st_mode)) return Failure::None;
  if (!S_ISREG(st.st_mode)) return Failure::NotRegular;
  return ::faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) == 0 ? Failure::None
                                                                    : Failure::Denied;
}

Failure Rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? Failure::None : WriteFailure(errno);
}

Failure Remove(const std::string& name) {
  return ::unlink(name.c_str()) == 0 ? Failure::None : OpenFailure(errno);
}

Failure SetLength(File file, int64_t length) {
  return ::ftruncate(Fd(file), length) == 0 ? Failure::None : WriteFailure(errno);
}

Failure Sync(File file) {
  return ::fsync(Fd(file)) == 0 ? Failure::None : WriteFailure(errno);
}

Failure CopyPermissions(const std::string& from, File file) {
  constexpr mode_t kPermissionBits = 07777;
  struct stat info;
  if (::stat(from.c_str(), &info) != 0) return OpenFailure(errno);
  return ::fchmod(Fd(file), info.st_mode & kPermissionBits) == 0 ? Failure::None
                                                                 : WriteFailure(errno);
}

void SyncDirectory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

Failure OpenEmptied(const std::string& name, File& file) {
  const int fd = OpenFd(name, O_WRONLY | O_CREAT | O_TRUNC);
  if (fd < 0) return OpenFailure(errno);
  file = File{fd};
  return Failure::None;
}

Failure ReadAt(File file, int64_t offset, uint8_t* out, size_t n, size_t& got) {
  got = 0;
  while (got < n) {
    const ssize_t read = ::pread(Fd(file), out + got, n - got, offset + static_cast<int64_t>(got));
    if (read > 0) {
      got += static_cast<size_t>(read);
    } else if (read == 0) {
      return Failure::None;
    } else if (errno != EINTR) {
      return Failure::Other;
    }
  }
  return Failure::None;
}

Failure WriteAt(File file, int64_t offset, const uint8_t* data, size_t n) {
  return WriteAll(data, n, [&](size_t done, const uint8_t* from, size_t left) {
    return ::pwrite(Fd(file), from, left, offset + static_cast<int64_t>(done));
  });
}

Failure Append(File file, const uint8_t* data, size_t n) {
  return WriteAll(data, n, [&](size_t, const uint8_t* from, size_t left) {
    return ::write(Fd(file), from, left);
  });
}

Failure Close(File& file) {
  if (!file.IsOpen()) return Failure::None;
  // Interrupted, the descriptor is closed all the same.
  const bool closed = ::close(Fd(file)) == 0 || errno == EINTR;
  file = File{};
  return closed ? Failure::None : WriteFailure(errno);
}

Failure WriteStandardOutput(const char* data, size_t n) {
  return WriteAll(
      reinterpret_cast<const uint8_t*>(data), n,
      [](size_t, const uint8_t* from, size_t left) { return ::write(STDOUT_FILENO, from, left); });
}

// Already closed counts as closed.
Failure CloseStandardOutput() {
  if (::close(STDOUT_FILENO) == 0 || errno == EBADF) return Failure::None;
  return WriteFailure(errno);
}

}  // namespace host
