// SPDX-License-Identifier: GPL-2.0-or-later
// DOS services on the host: drives and directories, and files by bare name in the
// current directory. On a POSIX host drive C is the root directory and the only drive;
// Windows has its own drives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host.h"

namespace machine {

inline constexpr int kDriveC = 2;
// The longest current directory DOS reports: record 2 holds "\" and the directory.
inline constexpr size_t kMaxDirectory = 125;

int CurrentDrive();

// Where the DOS form of the host's current directory is not its name.
enum class DirectoryFault : uint8_t {
  None,
  Unreadable,  // the host reports no current directory: there is no form
  TooLong,     // longer than kMaxDirectory: its first kMaxDirectory bytes
  Backslash,   // a name holds "\" or a control character, which no DOS name holds: "?"
  NoCodePage,  // a name holds a character that code page 437 cannot write: its closest
};

// The current directory of a drive (0 = current) without drive and leading backslash,
// "\" between names, case kept, in code page 437 bytes; false on failure. Where DOS
// cannot write it, why says so and path is the closest form: a name's short (8.3) name
// where the volume keeps one, else each character as close as code page 437 can write it
// (CloseText), all cut to kMaxDirectory bytes. The way back to such a directory is the
// directory held; CD finds it by that form only where it is whole and no other name
// beside one of its names has the same close form.
bool CurrentDirectory(int drive, std::string& path, DirectoryFault& why);
bool CurrentDirectory(int drive, std::string& path);

// Whether the host has the drive; any case of its letter names it.
bool DriveExists(char letter);
// Whether CD would find the directory of a DOS path: from the root when it begins with
// "\" or "/", else from the current directory, blanks at its end dropped as the
// interpreter drops them. Lives beside CD, which takes the same walk.
bool DirectoryExists(std::string_view path);

// One TomeRack per shelf directory: the current directory held for a session. The hold
// is a lock for the directory, not on a file in it, so no file replaced by a rename (as
// the shelf tool imports) can lose it, and none is left in the directory. It ends with
// the process however that ends, and the programs of the books do not inherit it. The
// directory is also held by descriptor, so that the program comes back to it whatever a
// command did to its name.
class DirectoryHold {
 public:
  DirectoryHold();
  ~DirectoryHold();
  DirectoryHold(const DirectoryHold&) = delete;
  DirectoryHold& operator=(const DirectoryHold&) = delete;

  // False when another process holds the directory.
  bool Held() const { return held_; }

 private:
  friend bool HoldsDirectory();
  friend bool ReturnToHeldDirectory(std::string& gone);

  host::File hold_;
  host::File directory_;
  std::string path_;  // the directory's name when the hold began
  bool held_ = true;
};

// Whether this process holds its directory by descriptor: then ReturnToHeldDirectory
// finds it again whatever its name, and no text needs to name it.
bool HoldsDirectory();

// Makes the directory that this process's hold holds current again, under whatever name
// it has now. False, with the name it had when the hold began, when it has been removed:
// a program started anywhere else would begin a new shelf there, empty and unheld. True
// when no hold is held.
bool ReturnToHeldDirectory(std::string& gone);

// Why the shelf file and its directories are not trusted with the books' commands:
// another user could have written the books or could replace the file.
enum class ShelfTrust : uint8_t {
  Trusted,
  ForeignFile,
  OpenFile,
  LinkedFile,
  ForeignDirectory,
  OpenDirectory,
};

// What the opening of a file for reading found of the trust its content deserves, judged
// on the file opened and the directories that hold it (host::OpenJudged). A file opened
// for writing is not judged.
class FileTrust {
 public:
  bool Trusted() const { return judgement_.distrust == host::Distrust::None; }
  // Trusted, or why not, said on standard error with the file's name, the directory at
  // fault where it is not the name's own, and the rule.
  ShelfTrust Judge(std::string_view name) const;

 private:
  friend class RandomFile;
  host::Judgement judgement_;
};

enum class FileAccess : uint8_t { Read, Write };

// A file opened for random access, with DOS's sharing honoured against other
// processes: while opened for reading others may read but not write it; while
// opened for writing others may write but not read it. A missing file is created
// empty first. Every failure ends the run with DOS's message (Fail). Destroying
// the handle closes the file, so abandoned work never leaves it open.
class RandomFile {
 public:
  RandomFile(std::string_view name, FileAccess access);
  ~RandomFile();
  RandomFile(const RandomFile&) = delete;
  RandomFile& operator=(const RandomFile&) = delete;

  // Reads n bytes at offset; bytes beyond the end of the file read as 0.
  void Read(int64_t offset, uint8_t* out, size_t n);
  // Writes n bytes at offset; fails with "Disk full" when fewer could be written.
  void Write(int64_t offset, const uint8_t* data, size_t n);
  void Close();
  const FileTrust& Trust() const { return trust_; }

 private:
  std::string name_;  // for the cause of a failure on standard error
  host::File file_;
  FileTrust trust_;
};

// Removes what a process killed while it wrote the file left behind: its draft (TextFile,
// and the shelf tool's imports).
void RemoveStaleDrafts(std::string_view name);

// A text file for writing, made anew; each line ends with bytes 13 and 10. The lines
// take the file's place only at Close, whole; a file abandoned before (a failure, a relock)
// stays as it was. A symlink in the file's place is replaced, never written through; any
// other kind of file there than a regular one is an access error.
class TextFile {
 public:
  explicit TextFile(std::string_view name);
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  void WriteLine(std::string_view line);
  void Close();

 private:
  void Discard();

  std::string name_;
  std::string draft_;  // where the lines go until Close
  host::File file_;
};

}  // namespace machine
