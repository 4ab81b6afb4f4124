// SPDX-License-Identifier: GPL-2.0-or-later
// Strict modes on a POSIX host: owners and mode bits of a file and its directory.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "host.h"

namespace host {

namespace {

constexpr uid_t kRoot = 0;
constexpr mode_t kWritableByOthers = S_IWGRP | S_IWOTH;

bool OwnedByAnother(const struct stat& info) {
  return info.st_uid != ::geteuid() && info.st_uid != kRoot;
}

}  // namespace

// The file is followed through a symlink: what runs is the target's. A directory that
// cannot be looked at is left to the opening of the file to refuse.
Distrust Judge(const std::string& name) {
  const size_t slash = name.rfind('/');
  const std::string directory =
      slash == std::string::npos ? std::string(1, '.') : name.substr(0, slash + 1);
  struct stat info;
  if (::stat(directory.c_str(), &info) == 0) {
    if (OwnedByAnother(info)) return Distrust::DirectoryOwner;
    if ((info.st_mode & kWritableByOthers) != 0 && (info.st_mode & S_ISVTX) == 0) {
      return Distrust::DirectoryWritable;
    }
  }
  if (::stat(name.c_str(), &info) != 0) return Distrust::None;
  if (OwnedByAnother(info)) return Distrust::FileOwner;
  if ((info.st_mode & kWritableByOthers) != 0) return Distrust::FileWritable;
  return Distrust::None;
}

}  // namespace host
