// SPDX-License-Identifier: GPL-2.0-or-later
// The standard library's paths from and to the UTF-8 names the host interface takes. Its
// narrow strings are the ANSI code page on Windows, which lacks most names' letters; a
// POSIX host's bytes pass unchanged.
#pragma once

#include <filesystem>
#include <string>

namespace host {

inline std::filesystem::path PathOf(const std::string& utf8) {
  return std::u8string(utf8.begin(), utf8.end());
}

inline std::string NameOf(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return {utf8.begin(), utf8.end()};
}

}  // namespace host
