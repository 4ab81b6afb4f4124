#include "platform/userdir.h"

#include <cstdlib>

namespace platform {

namespace {

constexpr char kShelfFolder[] = "tomerack";

// A variable's value if it is an absolute path, else empty.
std::string AbsoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') return {};
  return value;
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

}  // namespace platform
