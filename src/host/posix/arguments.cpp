// SPDX-License-Identifier: GPL-2.0-or-later
// A POSIX host's arguments and names are bytes, UTF-8 by convention: as they came.
#include <sys/stat.h>

#include "host.h"

namespace host {

void TakeArguments(int&, char**&) {}

bool Exists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

std::FILE* OpenStream(const std::string& name) {
  return std::fopen(name.c_str(), "rb");
}

}  // namespace host
