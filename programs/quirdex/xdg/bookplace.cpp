// SPDX-License-Identifier: GPL-2.0-or-later
// A Linux directory as a book names it: drive C is the root directory.
#include <glib.h>

#include <filesystem>

#include "applications.h"

namespace {
constexpr char kDrive = 'C';
}  // namespace

std::string HomeDirectory() {
  return g_get_home_dir();
}

bool BookPlace(const std::string& hostDirectory, std::string& drive, std::string& directory) {
  const std::filesystem::path path = std::filesystem::path(hostDirectory).lexically_normal();
  if (!path.is_absolute()) return false;
  drive.assign(1, kDrive);
  directory.clear();
  for (const std::filesystem::path& name : path.relative_path()) {
    if (name.empty()) continue;
    if (!directory.empty()) directory += '\\';
    directory += name.string();
  }
  return true;
}
