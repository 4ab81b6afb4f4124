// SPDX-License-Identifier: GPL-2.0-or-later
#include "dos/userdir.h"

#include <cstring>

#include "host.h"

namespace machine {

namespace {
constexpr char kShelfFolder[] = "tomerack";
}  // namespace

std::string UserShelfDirectory() {
  const std::string config = host::ConfigDirectory();
  if (config.empty()) return {};
  // Joined by the host's own separator, the last it names, as the host writes the path.
  return config + host::kPathSeparators[std::strlen(host::kPathSeparators) - 1] + kShelfFolder;
}

bool MakeDirectories(const std::string& path, std::string& reason) {
  for (size_t slash = path.find_first_of(host::kPathSeparators, 1); slash != std::string::npos;
       slash = path.find_first_of(host::kPathSeparators, slash + 1)) {
    if (!host::MakeDirectory(path.substr(0, slash), reason)) return false;
  }
  return host::MakeDirectory(path, reason);
}

}  // namespace machine
