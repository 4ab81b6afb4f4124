// SPDX-License-Identifier: GPL-2.0-or-later
// The user's folders and the system's words for a failure on a POSIX host.
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "host.h"

namespace host {

namespace {

constexpr mode_t kOwnerOnly = 0700;

// A variable's value if it is an absolute path, else empty.
std::string AbsoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') return {};
  return value;
}

}  // namespace

const char kPathSeparators[] = "/";

std::string ConfigDirectory() {
  const std::string config = AbsoluteVariable("XDG_CONFIG_HOME");
  if (!config.empty()) return config;
  const std::string home = AbsoluteVariable("HOME");
  return home.empty() ? std::string() : home + "/.config";
}

bool MakeDirectory(const std::string& path, std::string& reason) {
  if (::mkdir(path.c_str(), kOwnerOnly) == 0) return true;
  int error = errno;
  struct stat standing {};
  if (error == EEXIST) {
    if (::stat(path.c_str(), &standing) == 0 && S_ISDIR(standing.st_mode)) return true;
    error = ENOTDIR;
  }
  reason = std::strerror(error);
  return false;
}

std::string LastError() {
  return std::strerror(errno);
}

}  // namespace host
