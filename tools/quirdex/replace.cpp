#include "replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/program.h"
#include "quirdex.h"
#include "shelffile/shelffile.h"

namespace {

constexpr char kAccessError[] = "Path/File access error";
constexpr char kTooManyFiles[] = "Too many files";
constexpr char kDiskFull[] = "Disk full";
constexpr char kTemporarySuffix[] = ".new-XXXXXX";
constexpr mode_t kPermissionBits = 07777;

[[noreturn]] void FailWith(int error, const char* otherwise) {
  const bool full = error == ENOSPC || error == EDQUOT || error == EFBIG;
  platform::Fail(full ? kDiskFull : otherwise);
}

// As for TomeRack's own files: no room for one more file, or no access.
const char* OpenMessage(int error) {
  const bool noRoom = error == EMFILE || error == ENFILE || error == ENOSPC || error == EDQUOT;
  return noRoom ? kTooManyFiles : kAccessError;
}

// The new shelf beside the old one, removed again unless it was renamed over it.
class NewShelf {
 public:
  explicit NewShelf(const std::string& name) : path_(name) {
    path_.append(kTemporarySuffix);
    fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
    if (fd_ < 0) platform::Fail(OpenMessage(errno));
  }
  ~NewShelf() {
    if (fd_ >= 0) ::close(fd_);
    if (!renamed_) ::unlink(path_.c_str());
  }
  NewShelf(const NewShelf&) = delete;
  NewShelf& operator=(const NewShelf&) = delete;

  void Write(const FilePiece& piece) {
    size_t done = 0;
    while (done < piece.bytes.size()) {
      const ssize_t wrote = ::pwrite(fd_, piece.bytes.data() + done, piece.bytes.size() - done,
                                     piece.offset + static_cast<int64_t>(done));
      if (wrote > 0) {
        done += static_cast<size_t>(wrote);
      } else if (wrote == 0 || errno != EINTR) {
        FailWith(wrote == 0 ? ENOSPC : errno, kAccessError);
      }
    }
  }

  void Finish(int64_t length, mode_t mode) {
    if (::ftruncate(fd_, length) != 0) FailWith(errno, kAccessError);
    if (::fchmod(fd_, mode) != 0) FailWith(errno, kAccessError);
    if (::fsync(fd_) != 0) FailWith(errno, kAccessError);
    const int closing = ::close(fd_);
    fd_ = -1;
    if (closing != 0) FailWith(errno, kAccessError);
  }

  void RenameOver(const std::string& name) {
    if (::rename(path_.c_str(), name.c_str()) != 0) FailWith(errno, kAccessError);
    renamed_ = true;
  }

 private:
  std::string path_;
  int fd_ = -1;
  bool renamed_ = false;
};

// The rename is only lasting once the directory is synced; a file system that cannot sync
// a directory has it lasting already.
void SyncDirectoryOf(const std::string& name) {
  const std::filesystem::path parent = std::filesystem::path(name).parent_path();
  const char* directory = parent.empty() ? "." : parent.c_str();
  const int fd = ::open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

mode_t ModeOf(const std::string& name) {
  struct stat info;
  if (::stat(name.c_str(), &info) != 0) FailWith(errno, kAccessError);
  return info.st_mode & kPermissionBits;
}

// The file a symlinked shelf names: the shelf lives there, and the link stays as it is.
std::string Resolved(const std::string& name) {
  std::error_code failed;
  const std::filesystem::path path = std::filesystem::canonical(name, failed);
  if (failed) platform::Fail(kAccessError);
  return path.string();
}

}  // namespace

void ReplaceShelf(const std::vector<FilePiece>& pieces, int64_t length) {
  ShelfFile held(platform::FileAccess::Write, shelfName);
  const std::string name = Resolved(shelfName);
  NewShelf shelf(name);
  for (const FilePiece& piece : pieces) shelf.Write(piece);
  shelf.Finish(length, ModeOf(name));
  shelf.RenameOver(name);
  SyncDirectoryOf(name);
  held.Close();
}
