// SPDX-License-Identifier: GPL-2.0-or-later
#include "execline.h"

#include <glib.h>

#include <memory>
#include <string_view>

namespace {

// Bytes that /bin/sh takes literally anywhere in a word; bytes above 127 are letters.
constexpr std::string_view kPlainBytes =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_@%+=:,./-";
// Within double quotes these alone keep a meaning, and a backslash takes it away: the
// same rule as quoted arguments of Exec lines.
constexpr std::string_view kQuotedSpecials = "\"`$\\";

std::string WithoutFieldCodes(const std::string& exec) {
  std::string line;
  for (size_t at = 0; at < exec.size(); ++at) {
    if (exec[at] != '%' || at + 1 == exec.size()) {
      line += exec[at];
    } else if (exec[++at] == '%') {
      line += '%';
    }
  }
  return line;
}

bool Plain(std::string_view word, bool first) {
  // A first word with "=" would be taken for an assignment.
  if (word.empty() || (first && word.find('=') != std::string_view::npos)) return false;
  for (const char c : word) {
    if (static_cast<unsigned char>(c) < 0x80 && kPlainBytes.find(c) == std::string_view::npos)
      return false;
  }
  return true;
}

std::string Quoted(std::string_view word) {
  std::string quoted(1, '"');
  for (const char c : word) {
    if (kQuotedSpecials.find(c) != std::string_view::npos) quoted += '\\';
    quoted += c;
  }
  return quoted += '"';
}

}  // namespace

std::optional<std::string> ShellCommand(const std::string& exec) {
  int count = 0;
  gchar** words = nullptr;
  if (!g_shell_parse_argv(WithoutFieldCodes(exec).c_str(), &count, &words, nullptr))
    return std::nullopt;
  const std::unique_ptr<gchar*, decltype(&g_strfreev)> owned(words, g_strfreev);
  std::string command;
  for (int i = 0; i < count; ++i) {
    if (i > 0) command += ' ';
    command += Plain(words[i], i == 0) ? std::string(words[i]) : Quoted(words[i]);
  }
  return command;
}
