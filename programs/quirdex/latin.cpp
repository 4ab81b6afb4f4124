// SPDX-License-Identifier: GPL-2.0-or-later
#include "latin.h"

#include "quirdex.h"
#include "video/codepage.h"

namespace {
constexpr char32_t kLastByte = 0xFF;
}  // namespace

std::string BytesOfLatin(std::string_view utf8, const std::string& where) {
  std::string bytes;
  for (size_t at = 0; at < utf8.size();) {
    char32_t character;
    if (!machine::NextUtf8(utf8, at, character) || character > kLastByte) {
      throw UsageError{"bad JSON: " + where + ": a character above \\u00ff"};
    }
    bytes += static_cast<char>(character);
  }
  return bytes;
}
