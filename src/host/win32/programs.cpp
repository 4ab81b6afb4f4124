// SPDX-License-Identifier: GPL-2.0-or-later
// What cmd.exe runs: its own commands, and files with one of PATHEXT's extensions at a
// path, in the directory or along PATH.
#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <string_view>
#include <vector>

#include "host.h"
#include "win32/wide.h"

namespace host {

namespace {

constexpr wchar_t kDefaultExtensions[] = L".COM;.EXE;.BAT;.CMD";
// The commands cmd.exe knows without a program.
constexpr std::wstring_view kShellCommands[] = {
    L"ASSOC", L"BREAK",  L"CALL",  L"CD",     L"CHDIR",    L"CLS",      L"COLOR", L"COPY",
    L"DATE",  L"DEL",    L"DIR",   L"DPATH",  L"ECHO",     L"ENDLOCAL", L"ERASE", L"EXIT",
    L"FOR",   L"FTYPE",  L"GOTO",  L"IF",     L"KEYS",     L"MD",       L"MKDIR", L"MKLINK",
    L"MOVE",  L"PATH",   L"PAUSE", L"POPD",   L"PROMPT",   L"PUSHD",    L"RD",    L"REM",
    L"REN",   L"RENAME", L"RMDIR", L"SET",    L"SETLOCAL", L"SHIFT",    L"START", L"TIME",
    L"TITLE", L"TYPE",   L"VER",   L"VERIFY", L"VOL"};
// What ends the name of one of cmd.exe's commands without a blank, as in "echo." or "cd\".
constexpr std::wstring_view kCommandEnds = L".:\\/(;,=+[";
constexpr std::wstring_view kSeparators = L"\\/";

std::wstring Upper(std::wstring_view text) {
  std::wstring upper(text);
  for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(c));
  return upper;
}

std::wstring Variable(const wchar_t* name, const wchar_t* fallback) {
  const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return fallback;
  std::wstring value(size, L'\0');
  value.resize(GetEnvironmentVariableW(name, value.data(), size));
  return value;
}

// A ";"-separated list, its parts unquoted and the empty ones left out.
std::vector<std::wstring> Parts(const std::wstring& list) {
  std::vector<std::wstring> parts;
  for (size_t at = 0; at <= list.size();) {
    const size_t end = std::min(list.size(), list.find(L';', at));
    std::wstring part = list.substr(at, end - at);
    std::erase(part, L'"');
    if (!part.empty()) parts.push_back(part);
    at = end + 1;
  }
  return parts;
}

bool IsShellCommand(const std::wstring& word) {
  const std::wstring name = Upper(word.substr(0, word.find_first_of(kCommandEnds)));
  return std::ranges::find(kShellCommands, name) != std::end(kShellCommands);
}

bool IsFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The name as given when it has an extension of PATHEXT, and with each of them.
bool FoundAs(const std::wstring& path, const std::vector<std::wstring>& extensions) {
  const size_t dot = path.find_last_of(L'.');
  const bool hasExtension =
      dot != std::wstring::npos && path.find_first_of(kSeparators, dot) == std::wstring::npos &&
      std::ranges::find(extensions, Upper(path.substr(dot))) != extensions.end();
  if (hasExtension && IsFile(path)) return true;
  return std::ranges::any_of(
      extensions, [&](const std::wstring& extension) { return IsFile(path + extension); });
}

std::wstring Joined(std::wstring directory, const std::wstring& name) {
  if (!directory.empty() && kSeparators.find(directory.back()) == std::wstring_view::npos) {
    directory.push_back(L'\\');
  }
  return directory + name;
}

}  // namespace

bool ShellRuns(const std::string& utf8, const std::string& directory) {
  const std::wstring word = win32::Path(utf8);
  if (IsShellCommand(word)) return true;
  std::vector<std::wstring> extensions = Parts(Upper(Variable(L"PATHEXT", kDefaultExtensions)));
  const std::wstring here = win32::Path(directory);
  const bool absolute = word.size() >= 2 && (word[1] == L':' || word[0] == L'\\');
  if (absolute) return FoundAs(word, extensions);
  if (word.find_first_of(kSeparators) != std::wstring::npos) {
    return FoundAs(Joined(here, word), extensions);
  }
  if (FoundAs(Joined(here, word), extensions)) return true;
  const std::vector<std::wstring> path = Parts(Variable(L"PATH", L""));
  return std::ranges::any_of(
      path, [&](const std::wstring& folder) { return FoundAs(Joined(folder, word), extensions); });
}

}  // namespace host
