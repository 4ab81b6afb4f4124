// SPDX-License-Identifier: GPL-2.0-or-later
// Directories on a POSIX host: one drive, C, whose root is the host's root directory.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "host.h"

namespace host {

namespace {
constexpr int kDriveC = 2;
}  // namespace

bool CurrentDirectory(int& drive, std::vector<std::string>& names) {
  char cwd[PATH_MAX];
  if (::getcwd(cwd, sizeof cwd) == nullptr || cwd[0] != '/') return false;
  drive = kDriveC;
  names.clear();
  const std::string_view path(cwd + 1);
  for (size_t at = 0; at < path.size();) {
    const size_t end = std::min(path.size(), path.find('/', at));
    names.emplace_back(path.substr(at, end - at));
    at = end + 1;
  }
  return true;
}

bool DriveExists(int drive) {
  return drive == kDriveC;
}

std::string DriveRoot(int) {
  return "/";
}

bool SelectDrive(int drive) {
  return DriveExists(drive);
}

bool ChangeDirectory(const std::string& path) {
  return ::chdir(path.c_str()) == 0;
}

// POSIX's file systems keep one name for each file.
std::string ShortName(const std::string&) {
  return {};
}

Kind KindOf(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return Kind::None;
  if (S_ISDIR(info.st_mode)) return Kind::Directory;
  return S_ISREG(info.st_mode) ? Kind::File : Kind::None;
}

bool ListDirectory(const std::string& directory, std::vector<std::string>& names) {
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(directory.c_str()), ::closedir);
  if (!listing) return false;
  names.clear();
  while (const dirent* entry = ::readdir(listing.get())) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  return true;
}

}  // namespace host
