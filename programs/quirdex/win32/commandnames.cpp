// SPDX-License-Identifier: GPL-2.0-or-later
// cmd.exe at its prompt first puts each defined %NAME%'s value in its place, then reads the line
// from left to right: a quote begins and ends a quoted part, where only % counted; outside one a ^
// makes the next character a letter, & | < > ( ) are its own, and blanks, "," ";" and "=" part
// words.
#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <string_view>

#include "commandnames.h"
#include "win32/wide.h"

namespace {

using host::win32::Utf8;
using host::win32::Wide;

constexpr wchar_t kQuote = L'"';
constexpr wchar_t kEscape = L'^';
constexpr std::wstring_view kDelimiters = L" \t,;=";
constexpr std::wstring_view kSeparators = L"&|";
constexpr std::wstring_view kRedirections = L"<>";
constexpr wchar_t kEchoOff = L'@';
// Commands whose words after their name are theirs: a comment, or a condition and loop
// whose commands cmd.exe reads itself.
constexpr std::wstring_view kWholeLine[] = {L"REM", L"IF", L"FOR"};

// As cmd.exe at its prompt: a defined variable's value, an undefined one left standing.
std::wstring Expanded(const std::wstring& line) {
  const DWORD size = ExpandEnvironmentStringsW(line.c_str(), nullptr, 0);
  if (size == 0) return line;
  std::wstring expanded(size, L'\0');
  const DWORD written = ExpandEnvironmentStringsW(line.c_str(), expanded.data(), size);
  if (written == 0 || written > size) return line;
  expanded.resize(written - 1);
  return expanded;
}

bool IsIn(std::wstring_view set, wchar_t c) {
  return set.find(c) != std::wstring_view::npos;
}

// Reads one command of the line from `at`, up to its separator or the end.
class CommandReader {
 public:
  CommandReader(const std::wstring& line, size_t& at) : line_(line), at_(at) {}

  // The command's name; empty for a command of no words (as between "& &").
  std::wstring Name() {
    SkipStart();
    while (!AtEnd()) {
      if (IsIn(kRedirections, line_[at_]) || (std::iswdigit(line_[at_]) && NextIsRedirection())) {
        SkipRedirection();
      } else {
        return Word();
      }
      SkipDelimiters();
    }
    return L"";
  }

  // Past the rest of the command and its separator; false at the line's end.
  bool ToNext(bool wholeLine) {
    bool quoted = false;
    for (; at_ < line_.size(); ++at_) {
      const wchar_t c = line_[at_];
      if (c == kQuote) quoted = !quoted;
      if (quoted || wholeLine) continue;
      if (c == kEscape) {
        ++at_;
      } else if (IsIn(kSeparators, c)) {
        while (at_ < line_.size() && IsIn(kSeparators, line_[at_])) ++at_;
        return true;
      }
    }
    return false;
  }

 private:
  bool AtEnd() const {
    return at_ >= line_.size() || IsIn(kSeparators, line_[at_]) || line_[at_] == L')';
  }
  bool NextIsRedirection() const {
    return at_ + 1 < line_.size() && IsIn(kRedirections, line_[at_ + 1]);
  }

  void SkipDelimiters() {
    while (at_ < line_.size() && IsIn(kDelimiters, line_[at_])) ++at_;
  }
  // Blanks, the @ that keeps the command from being echoed and the ( of a block.
  void SkipStart() {
    while (at_ < line_.size() &&
           (IsIn(kDelimiters, line_[at_]) || line_[at_] == kEchoOff || line_[at_] == L'(')) {
      ++at_;
    }
  }
  // 2>file, >>file, <file and the file as the next word; 2>&1 a handle of its own.
  void SkipRedirection() {
    while (at_ < line_.size() && std::iswdigit(line_[at_])) ++at_;
    while (at_ < line_.size() && IsIn(kRedirections, line_[at_])) ++at_;
    if (at_ < line_.size() && line_[at_] == L'&') {
      for (++at_; at_ < line_.size() && std::iswdigit(line_[at_]);) ++at_;
      return;
    }
    SkipDelimiters();
    if (!AtEnd()) Word();
  }

  // A word: quotes and ^ taken away, up to a blank, a separator or a redirection.
  std::wstring Word() {
    std::wstring word;
    bool quoted = false;
    for (; at_ < line_.size(); ++at_) {
      const wchar_t c = line_[at_];
      if (c == kQuote) {
        quoted = !quoted;
      } else if (quoted) {
        word += c;
      } else if (c == kEscape && at_ + 1 < line_.size()) {
        word += line_[++at_];
      } else if (IsIn(kDelimiters, c) || IsIn(kSeparators, c) || IsIn(kRedirections, c) ||
                 c == L')') {
        break;
      } else {
        word += c;
      }
    }
    return word;
  }

  const std::wstring& line_;
  size_t& at_;
};

bool TakesWholeLine(const std::wstring& name) {
  return std::ranges::any_of(kWholeLine, [&](std::wstring_view command) {
    return CompareStringOrdinal(name.c_str(), -1, command.data(), static_cast<int>(command.size()),
                                TRUE) == CSTR_EQUAL;
  });
}

}  // namespace

std::vector<std::string> CommandNames(const std::string& utf8) {
  const std::wstring line = Expanded(Wide(utf8));
  std::vector<std::string> names;
  size_t at = 0;
  bool more = true;
  while (more) {
    CommandReader reader(line, at);
    const std::wstring name = reader.Name();
    if (!name.empty()) names.push_back(Utf8(name));
    more = reader.ToNext(TakesWholeLine(name));
  }
  return names;
}
