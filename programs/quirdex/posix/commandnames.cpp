// SPDX-License-Identifier: GPL-2.0-or-later
#include "commandnames.h"

#include <string_view>

namespace {

constexpr std::string_view kBlanks = " \t";

}  // namespace

std::vector<std::string> CommandNames(const std::string& line) {
  const size_t start = line.find_first_not_of(kBlanks);
  if (start == std::string::npos) return {};
  return {line.substr(start, line.find_first_of(kBlanks, start) - start)};
}
