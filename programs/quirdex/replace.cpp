// SPDX-License-Identifier: GPL-2.0-or-later
#include "replace.h"

#include <filesystem>

#include "host.h"
#include "pathname.h"
#include "quirdex.h"
#include "runtime/failure.h"
#include "runtime/program.h"
#include "shelffile/shelffile.h"

namespace {

constexpr char kAccessError[] = "Path/File access error";
constexpr char kTooManyFiles[] = "Too many files";
constexpr char kDiskFull[] = "Disk full";

// As for TomeRack's own files: no room for the bytes, no room for one more file, or no
// access.
void FailIf(host::Failure failure) {
  switch (failure) {
    case host::Failure::None:
      return;
    case host::Failure::DiskFull:
      FailOnShelf(kDiskFull, host::LastError());
    case host::Failure::TooMany:
      FailOnShelf(kTooManyFiles, host::LastError());
    default:
      FailOnShelf(kAccessError, host::LastError());
  }
}

// The new shelf beside the old one, removed again unless it was renamed over it.
class NewShelf {
 public:
  explicit NewShelf(const std::string& name) { FailIf(host::CreateDraft(name, path_, file_)); }
  ~NewShelf() {
    host::Close(file_);
    if (!renamed_) host::Remove(path_);
  }
  NewShelf(const NewShelf&) = delete;
  NewShelf& operator=(const NewShelf&) = delete;

  void Write(const FilePiece& piece) {
    FailIf(host::WriteAt(file_, piece.offset, reinterpret_cast<const uint8_t*>(piece.bytes.data()),
                         piece.bytes.size()));
  }

  void Finish(int64_t length, const std::string& permissionsOf) {
    FailIf(host::SetLength(file_, length));
    FailIf(host::CopyPermissions(permissionsOf, file_));
    FailIf(host::Sync(file_));
    FailIf(host::NameDraft(file_, path_));
    FailIf(host::Close(file_));
  }

  void RenameOver(const std::string& name) {
    FailIf(host::Rename(path_, name));
    renamed_ = true;
  }

 private:
  std::string path_;
  host::File file_;
  bool renamed_ = false;
};

// The rename is only lasting once the directory is synced.
void SyncDirectoryOf(const std::string& name) {
  const std::filesystem::path parent = host::PathOf(name).parent_path();
  host::SyncDirectory(parent.empty() ? std::string(".") : host::NameOf(parent));
}

// The file a symlinked shelf names: the shelf lives there, and the link stays as it is.
std::string Resolved(const std::string& name) {
  std::error_code failed;
  const std::filesystem::path path = std::filesystem::canonical(host::PathOf(name), failed);
  if (failed) FailOnShelf(kAccessError, failed.message());
  return host::NameOf(path);
}

}  // namespace

void ReplaceShelf(const std::vector<FilePiece>& pieces, int64_t length) {
  ShelfFile held(machine::FileAccess::Write, shelfName);
  const std::string name = Resolved(shelfName);
  NewShelf shelf(name);
  for (const FilePiece& piece : pieces) shelf.Write(piece);
  shelf.Finish(length, name);
  // Windows gives no open file's name to another, so the hold ends just before the new
  // shelf takes the name; a TomeRack that opens the old one in between reads it whole.
  held.Close();
  shelf.RenameOver(name);
  SyncDirectoryOf(name);
}
