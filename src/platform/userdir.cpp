#include "platform/userdir.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

constexpr char kShelfFolder[] = "tomerack";
constexpr mode_t kOwnerOnly = 0700;

// A variable's value if it is an absolute path, else empty.
std::string AbsoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') return {};
  return value;
}

// One directory, its parent already standing.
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

}  // namespace

std::string UserShelfDirectory() {
  std::string config = AbsoluteVariable("XDG_CONFIG_HOME");
  if (config.empty()) {
    const std::string home = AbsoluteVariable("HOME");
    if (home.empty()) return {};
    config = home + "/.config";
  }
  return config + "/" + kShelfFolder;
}

bool MakeDirectories(const std::string& path, std::string& reason) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    if (!MakeDirectory(path.substr(0, slash), reason)) return false;
  }
  return MakeDirectory(path, reason);
}

}  // namespace platform
