// SPDX-License-Identifier: GPL-2.0-or-later
#include "win32/cmdquote.h"

#include <algorithm>
#include <string_view>

namespace {

// What cmd.exe takes apart outside quotes; a ^ before one makes it a letter.
constexpr std::wstring_view kSpecials = L"&|<>^()";
constexpr wchar_t kEscape = L'^';
constexpr wchar_t kQuote = L'"';
constexpr wchar_t kPercent = L'%';
constexpr wchar_t kFirstLetter = L' ';

bool IsControl(wchar_t c) {
  return c < kFirstLetter && c != L'\t';
}

}  // namespace

std::optional<std::wstring> ForCmd(const std::wstring& line, std::string& reason) {
  if (std::ranges::any_of(line, IsControl)) {
    reason =
        "its command line holds a line break or a control character, which cmd.exe would "
        "take as the command's end";
    return std::nullopt;
  }
  if (std::ranges::count(line, kPercent) > 1) {
    reason = "its command line holds two %, between which cmd.exe would put a variable's value";
    return std::nullopt;
  }
  std::wstring written;
  bool quoted = false;
  for (const wchar_t c : line) {
    if (c == kQuote) quoted = !quoted;
    if (!quoted && kSpecials.find(c) != std::wstring_view::npos) written += kEscape;
    written += c;
  }
  return written;
}
