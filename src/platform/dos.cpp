#include "platform/dos.h"

#include <fcntl.h>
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

int OpenFd(const std::string& name, int flags) {
  IgnoreFileSizeSignal();
  int fd;
  do {
    fd = ::open(name.c_str(), flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int OpenOrFail(const std::string& name, int flags) {
  const int fd = OpenFd(name, flags);
  if (fd < 0) Fail(OpenMessage(errno));
  return fd;
}

// Opens an existing file, or creates it empty first and opens it again.
int OpenOrCreate(const std::string& name, int flags) {
  const int fd = OpenFd(name, flags);
  if (fd >= 0) return fd;
  if (errno != ENOENT) Fail(OpenMessage(errno));
  ::close(OpenOrFail(name, O_WRONLY | O_CREAT));
  return OpenOrFail(name, flags);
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
template <typename WriteCall>
void WriteAll(const uint8_t* data, size_t n, WriteCall write) {
  size_t done = 0;
  while (done < n) {
    const ssize_t wrote = write(done, data + done, n - done);
    if (wrote > 0) {
      done += static_cast<size_t>(wrote);
    } else if (wrote == 0) {
      Fail(kDiskFull);
    } else if (errno != EINTR) {
      Fail(WriteMessage(errno));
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

RandomFile::RandomFile(std::string_view name, FileAccess access) {
  const bool reading = access == FileAccess::Read;
  fd_ = OpenOrCreate(std::string(name), reading ? O_RDONLY : O_WRONLY);
  try {
    struct stat st;
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) Fail(kAccessError);
    if (reading) {
      TakeReaderShare(fd_);
    } else {
      TakeWriterShare(fd_);
    }
  } catch (...) {
    Close();
    throw;
  }
}

RandomFile::~RandomFile() {
  Close();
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
      Fail(kAccessError);
    }
  }
}

void RandomFile::Write(int64_t offset, const uint8_t* data, size_t n) {
  WriteAll(data, n, [&](size_t done, const uint8_t* from, size_t left) {
    return ::pwrite(fd_, from, left, offset + static_cast<int64_t>(done));
  });
}

void RandomFile::Close() {
  CloseFd(fd_);
}

TextFile::TextFile(std::string_view name) {
  fd_ = OpenOrFail(std::string(name), O_WRONLY | O_CREAT | O_TRUNC);
}

TextFile::~TextFile() {
  Close();
}

void TextFile::WriteLine(std::string_view line) {
  std::string bytes(line);
  bytes += "\r\n";
  WriteAll(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
           [&](size_t, const uint8_t* from, size_t left) { return ::write(fd_, from, left); });
}

void TextFile::Close() {
  CloseFd(fd_);
}

}  // namespace platform
