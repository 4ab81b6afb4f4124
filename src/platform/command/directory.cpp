// Drives and directories as DOS's CD sees them: drive C is the host's root, names are
// separated by "\" or "/", written in code page 437 and found under their UTF-8 form on
// the host, and a name not found as written is matched without regard to case, since
// DOS's names have none.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "platform/codepage.h"
#include "platform/command/command.h"
#include "platform/dos.h"

namespace platform::command {

namespace {

constexpr char kDriveLetter = 'A' + kDriveC;

constexpr std::string_view kSeparators = "\\/";
constexpr std::string_view kBlanks = " \t";

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsKind(const std::string& path, Entry kind) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return false;
  return kind == Entry::Directory ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode);
}

std::string Join(const std::string& directory, std::string_view name) {
  std::string path = directory;
  if (path.back() != '/') path += '/';
  path += name;
  return path;
}

void ShowCurrentDirectory() {
  std::string path;
  if (!CurrentDirectory(0, path)) {
    Say("Invalid directory");
    return;
  }
  Say(std::string{kDriveLetter, ':', '\\'} + path);
}

}  // namespace

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

void ChangeDrive(char letter) {
  if (!DriveExists(letter)) Say("Invalid drive specification");
}

bool FindEntry(const std::string& directory, std::string_view name, Entry kind,
               std::string& found) {
  // The host's calls end a name at its first zero byte, which would name another entry.
  if (name.empty() || name.find('\0') != std::string_view::npos) return false;
  if (IsKind(Join(directory, name), kind)) {
    found = name;
    return true;
  }
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(directory.c_str()), closedir);
  if (!listing) return false;
  found.clear();
  while (const dirent* entry = readdir(listing.get())) {
    const std::string_view candidate = entry->d_name;
    if (!SameName(candidate, name) || !IsKind(Join(directory, candidate), kind)) continue;
    if (found.empty() || candidate < found) found = candidate;
  }
  return !found.empty();
}

namespace {

// The host directory a DOS path names, found name by name; false when one is missing.
bool FindDirectory(std::string_view path, std::string& target) {
  // Assigned as characters: GCC 12 at -O3 sees a false overlap in assigning a literal here.
  target.assign(1, kSeparators.find(path.front()) != std::string_view::npos ? '/' : '.');
  while (!path.empty()) {
    const size_t end = std::min(path.size(), path.find_first_of(kSeparators));
    const std::string_view name = path.substr(0, end);
    path.remove_prefix(std::min(path.size(), end + 1));
    if (name.empty()) continue;
    std::string found;
    if (!FindEntry(target, TextToUtf8(name), Entry::Directory, found)) return false;
    target = Join(target, found);
  }
  return true;
}

}  // namespace

void ChangeDirectory(std::string_view path) {
  if (path.empty()) {
    ShowCurrentDirectory();
    return;
  }
  std::string target;
  if (!FindDirectory(path, target) || chdir(target.c_str()) != 0) Say("Invalid directory");
}

}  // namespace platform::command

namespace platform {

bool DirectoryExists(std::string_view path) {
  path = path.substr(0, path.find_last_not_of(command::kBlanks) + 1);
  std::string target;
  return !path.empty() && command::FindDirectory(path, target);
}

}  // namespace platform
