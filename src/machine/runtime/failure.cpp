// SPDX-License-Identifier: GPL-2.0-or-later
#include "runtime/failure.h"

#include <cstdio>
#include <set>

namespace machine {

namespace {
// The notes said in this session.
std::set<std::string> warned;
}  // namespace

void Fail(const std::string& message, const std::string& cause) {
  throw ProgramError{message, cause};
}

void Warn(const std::string& message) {
  if (!warned.insert(message).second) return;
  std::fprintf(stderr, "TomeRack: %s\n", message.c_str());
}
void ForgetWarnings() {
  warned.clear();
}

}  // namespace machine
