#include "platform/dos.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <mutex>

#include "platform/codepage.h"
#include "platform/program.h"

namespace platform {

namespace {

// DOS numbers drives from 1 (A) when 0 means the current one.
constexpr int kCurrentDrive = 0;
constexpr int kDriveCNumber = kDriveC + 1;

constexpr char kPermissionDenied[] = "Permission denied";
constexpr char kAccessError[] = "Path/File access error";
constexpr char kTooManyFiles[] = "Too many files";
constexpr char kDiskFull[] = "Disk full";
constexpr char kNoSharing[] = "Advanced feature unavailable";
// The reason standard error gives for a directory, FIFO, socket or device in a file's place.
constexpr char kNotRegular[] = "not a regular file";

// DOS's sharing is modelled with open-file-description locks on marker bytes far beyond
// any offset the file really uses. A reader holds a shared lock on the reader marker; each
// writer holds an exclusive lock on a writer marker of its own, the first free one of a
// range, so that writers need no read access and still do not exclude one another. An
// opening first takes its own lock and only then looks for the other kind: of a reader
// and a writer that race, at least one sees the other and gives way.
constexpr off_t kReaderMarker = off_t{1} << 62;
constexpr off_t kFirstWriterMarker = kReaderMarker + 1;
constexpr off_t kWriterMarkers = off_t{1} << 20;

const char* OpenMessage(int error) {
  switch (error) {
    case EMFILE:
    case ENFILE:
    case ENOSPC:  // no room for the new directory entry
    case EDQUOT:
      return kTooManyFiles;
    default:
      return kAccessError;
  }
}

const char* WriteMessage(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskFull;
    default:
      return kAccessError;
  }
}

const char* LockMessage(int error) {
  switch (error) {
    case EAGAIN:
    case EACCES:
      return kPermissionDenied;
    case EINVAL:  // the file system has no open-file-description locks
    case ENOLCK:
      return kNoSharing;
    default:
      return kAccessError;
  }
}

// A file-size limit must end a write with "Disk full", not kill the program, so the
// signal is ignored from the first opening on. Host commands started later inherit
// the ignored signal unless whoever starts them restores it.
void IgnoreFileSizeSignal() {
  static std::once_flag once;
  std::call_once(once, [] { std::signal(SIGXFSZ, SIG_IGN); });
}

// Without waiting: a FIFO in a file's place would otherwise hold the opening until
// another process opened its other end. Regular files ignore the flag.
int OpenFd(const std::string& name, int flags) {
  IgnoreFileSizeSignal();
  int fd;
  do {
    fd = ::open(name.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Where a name of the current directory lies, as standard error names it.
std::string HostPath(const std::string& name) {
  char cwd[PATH_MAX];
  if (name.starts_with('/') || ::getcwd(cwd, sizeof cwd) == nullptr) return name;
  const std::string dir = cwd;
  return dir + (dir == "/" ? "" : "/") + name;
}

// DOS's message on the screen; the file and the system's reason on standard error.
[[noreturn]] void FailOn(const char* message, const std::string& name, const char* reason) {
  Fail(message, HostPath(name) + ": " + reason);
}
[[noreturn]] void FailOn(const char* message, const std::string& name, int error) {
  FailOn(message, name, std::strerror(error));
}

int OpenOrFail(const std::string& name, int flags) {
  const int fd = OpenFd(name, flags);
  if (fd < 0) FailOn(OpenMessage(errno), name, errno);
  return fd;
}

// Opens an existing file, or creates it empty first and opens it again. A symlink to a
// file is followed, as users keep settings as links; a dangling one is not followed to
// make its target, since the creation asks for a name nothing holds (O_EXCL). It is an
// access error. Another process creating the file at the same moment is no error.
int OpenOrCreate(const std::string& name, int flags) {
  const int fd = OpenFd(name, flags);
  if (fd >= 0) return fd;
  if (errno != ENOENT) FailOn(OpenMessage(errno), name, errno);
  const int created = OpenFd(name, O_WRONLY | O_CREAT | O_EXCL);
  if (created >= 0) {
    ::close(created);
  } else if (errno != EEXIST) {
    FailOn(OpenMessage(errno), name, errno);
  }
  return OpenOrFail(name, flags);
}

// Only a regular file holds records or lines: a FIFO, socket, device or directory in its
// place is an access error at once.
void FailUnlessRegular(int fd, const std::string& name) {
  struct stat st;
  if (::fstat(fd, &st) != 0) FailOn(kAccessError, name, errno);
  if (!S_ISREG(st.st_mode)) FailOn(kAccessError, name, kNotRegular);
}

struct flock Marker(short type, off_t start, off_t length) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = length;
  return lock;
}

bool TryLock(int fd, struct flock lock) {
  if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return true;
  if (errno == EAGAIN || errno == EACCES) return false;
  Fail(LockMessage(errno));
}

void FailIfHeld(int fd, struct flock lock) {
  if (::fcntl(fd, F_OFD_GETLK, &lock) != 0) Fail(LockMessage(errno));
  if (lock.l_type != F_UNLCK) Fail(kPermissionDenied);
}

void TakeReaderShare(int fd) {
  if (!TryLock(fd, Marker(F_RDLCK, kReaderMarker, 1))) Fail(kPermissionDenied);
  FailIfHeld(fd, Marker(F_WRLCK, kFirstWriterMarker, kWriterMarkers));
}

void TakeWriterShare(int fd) {
  off_t marker = kFirstWriterMarker;
  while (!TryLock(fd, Marker(F_WRLCK, marker, 1))) {
    if (++marker == kFirstWriterMarker + kWriterMarkers) Fail(kTooManyFiles);
  }
  FailIfHeld(fd, Marker(F_WRLCK, kReaderMarker, 1));
}

// Writes all n bytes through write(at, data, left), which returns what one call wrote.
// A write that takes nothing is the disk's end.
template <typename WriteCall>
void WriteAll(const std::string& name, const uint8_t* data, size_t n, WriteCall write) {
  size_t done = 0;
  while (done < n) {
    const ssize_t wrote = write(done, data + done, n - done);
    if (wrote > 0) {
      done += static_cast<size_t>(wrote);
    } else if (wrote == 0) {
      FailOn(kDiskFull, name, ENOSPC);
    } else if (errno != EINTR) {
      FailOn(WriteMessage(errno), name, errno);
    }
  }
}

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

int CurrentDrive() {
  return kDriveC;
}

bool CurrentDirectory(int drive, std::string& path, DirectoryFault& why) {
  why = DirectoryFault::Unreadable;
  if (drive != kCurrentDrive && drive != kDriveCNumber) return false;
  char cwd[PATH_MAX];
  if (::getcwd(cwd, sizeof cwd) == nullptr || cwd[0] != '/') return false;
  const std::string_view host(cwd + 1);
  if (host.find('\\') != std::string_view::npos) {
    why = DirectoryFault::Backslash;
    return false;
  }
  std::string dos;
  if (!Utf8ToText(host, dos)) {
    why = DirectoryFault::NoCodePage;
    return false;
  }
  if (dos.size() > kMaxDirectory) {
    why = DirectoryFault::TooLong;
    return false;
  }
  std::replace(dos.begin(), dos.end(), '/', '\\');
  path = dos;
  why = DirectoryFault::None;
  return true;
}

bool CurrentDirectory(int drive, std::string& path) {
  DirectoryFault why;
  return CurrentDirectory(drive, path, why);
}

bool DriveExists(char letter) {
  return letter == 'A' + kDriveC || letter == 'a' + kDriveC;
}

// A directory or file system that takes no lock holds nothing against another copy; the
// session goes on, as DOS's did.
DirectoryHold::DirectoryHold() {
  fd_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  int locked;
  do {
    locked = ::flock(fd_, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  held_ = locked == 0 || errno != EWOULDBLOCK;
}

DirectoryHold::~DirectoryHold() {
  CloseFd(fd_);
}

RandomFile::RandomFile(std::string_view name, FileAccess access) : name_(name) {
  const bool reading = access == FileAccess::Read;
  fd_ = OpenOrCreate(name_, reading ? O_RDONLY : O_WRONLY);
  try {
    FailUnlessRegular(fd_, name_);
    if (reading) {
      TakeReaderShare(fd_);
    } else {
      TakeWriterShare(fd_);
    }
  } catch (ProgramError& error) {
    // The sharing's refusals are their own reason: the file is named.
    if (error.cause.empty()) error.cause = HostPath(name_);
    Close();
    throw;
  } catch (...) {
    Close();
    throw;
  }
}

RandomFile::~RandomFile() {
  // Abandoned work: the writes that were made have been checked one by one.
  CloseFd(fd_);
}

void RandomFile::Read(int64_t offset, uint8_t* out, size_t n) {
  size_t done = 0;
  while (done < n) {
    const ssize_t got = ::pread(fd_, out + done, n - done, offset + static_cast<int64_t>(done));
    if (got > 0) {
      done += static_cast<size_t>(got);
    } else if (got == 0) {
      std::memset(out + done, 0, n - done);
      return;
    } else if (errno != EINTR) {
      FailOn(kAccessError, name_, errno);
    }
  }
}

void RandomFile::Write(int64_t offset, const uint8_t* data, size_t n) {
  WriteAll(name_, data, n, [&](size_t done, const uint8_t* from, size_t left) {
    return ::pwrite(fd_, from, left, offset + static_cast<int64_t>(done));
  });
}

// A file system may report a write it deferred only when the file is closed.
void RandomFile::Close() {
  if (fd_ < 0) return;
  const bool closed = ::close(fd_) == 0 || errno == EINTR;
  fd_ = -1;
  if (!closed) FailOn(WriteMessage(errno), name_, errno);
}

// The lines go into a new file of a name of this process's own, which then takes the
// file's name. So the file is never written through a symlink in its place (the link is
// replaced, its target untouched), and a failure before the end leaves it as it was.
TextFile::TextFile(std::string_view name) : name_(name) {
  struct stat st;
  if (::lstat(name_.c_str(), &st) == 0) {
    const bool readOnly =
        S_ISREG(st.st_mode) && ::faccessat(AT_FDCWD, name_.c_str(), W_OK, AT_EACCESS) != 0;
    if (readOnly) FailOn(kAccessError, name_, EACCES);
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) FailOn(kAccessError, name_, kNotRegular);
  }
  draft_ = name_ + ".new-" + std::to_string(::getpid());
  constexpr int kFresh = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW;
  fd_ = OpenFd(draft_, kFresh);
  if (fd_ < 0 && errno == EEXIST) {
    // A draft left by an earlier process of the same number, which died writing it.
    ::unlink(draft_.c_str());
    fd_ = OpenFd(draft_, kFresh);
  }
  if (fd_ < 0) FailOn(OpenMessage(errno), name_, errno);
}

TextFile::~TextFile() {
  Discard();
}

void TextFile::Discard() {
  if (fd_ < 0) return;
  CloseFd(fd_);
  ::unlink(draft_.c_str());
}

void TextFile::WriteLine(std::string_view line) {
  std::string bytes(line);
  bytes += "\r\n";
  WriteAll(name_, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
           [&](size_t, const uint8_t* from, size_t left) { return ::write(fd_, from, left); });
}

void TextFile::Close() {
  if (fd_ < 0) return;
  // Synced before the rename, so that after a crash the name holds the old lines or the
  // new ones, never an empty file.
  const bool synced = ::fdatasync(fd_) == 0;
  const bool closed = ::close(fd_) == 0 && synced;
  fd_ = -1;
  if (!closed || ::rename(draft_.c_str(), name_.c_str()) != 0) {
    const int error = errno;
    ::unlink(draft_.c_str());
    FailOn(WriteMessage(error), name_, error);
  }
}

}  // namespace platform
