// SPDX-License-Identifier: GPL-2.0-or-later
#include "hostcheck.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "command/command.h"
#include "video/codepage.h"

namespace {

using platform::command::Entry;
using platform::command::FindEntry;
using platform::command::SameName;

constexpr std::string_view kBlanks = " \t";
constexpr char kDefaultPath[] = "/usr/local/bin:/usr/bin:/bin";

// What the interpreter runs itself, before any host command; CD's argument may follow its
// name without a blank, as in "CD\GAMES".
constexpr std::string_view kInterpreterCommands[] = {"TOMERACK", "TOMERACK.EXE"};
constexpr std::string_view kDirectoryCommands[] = {"CD", "CHDIR"};
constexpr std::string_view kArgumentStarts = "\\/.";
constexpr std::string_view kBatchExtension = ".BAT";
// The commands /bin/sh knows without a program.
constexpr std::string_view kShellCommands[] = {
    ".",      "alias",  "bg",    "break", "cd",      "command", "continue", "eval",  "exec",
    "exit",   "export", "fc",    "fg",    "getopts", "hash",    "jobs",     "read",  "readonly",
    "return", "set",    "shift", "times", "trap",    "type",    "ulimit",   "umask", "unalias",
    "unset",  "wait",   ":",     "true",  "false",   "echo",    "printf",   "test",  "[",
    "kill",   "pwd",    "if",    "for",   "while",   "until",   "case",     "{",     "!"};

std::string Joined(std::string directory, std::string_view name) {
  if (directory.empty() || directory.back() != '/') directory.push_back('/');
  directory.append(name);
  return directory;
}

bool IsInterpreterCommand(std::string_view word) {
  const bool driveChange = word.size() == 2 && word[1] == ':';
  const auto same = [&](std::string_view name) { return SameName(word, name); };
  const auto directoryCommand = [&](std::string_view name) {
    return word.size() >= name.size() && SameName(word.substr(0, name.size()), name) &&
           (word.size() == name.size() || kArgumentStarts.find(word[name.size()]) != word.npos);
  };
  return driveChange || std::ranges::any_of(kInterpreterCommands, same) ||
         std::ranges::any_of(kDirectoryCommands, directoryCommand);
}

bool IsBatchFile(const std::string& directory, std::string_view word) {
  std::string found;
  return word.size() > kBatchExtension.size() &&
         SameName(word.substr(word.size() - kBatchExtension.size()), kBatchExtension) &&
         FindEntry(directory, word, Entry::File, found);
}

bool IsProgram(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

bool OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string_view directories = path != nullptr ? path : kDefaultPath;
  while (true) {
    const size_t end = std::min(directories.size(), directories.find(':'));
    const std::string_view directory = directories.substr(0, end);
    if (IsProgram(Joined(directory.empty() ? "." : std::string(directory), name))) return true;
    if (end == directories.size()) return false;
    directories.remove_prefix(end + 1);
  }
}

}  // namespace

std::optional<std::string> HostDirectory(const std::string& directory) {
  // The launch changes to "\" and the directory.
  std::string target;
  if (!platform::command::FindDirectory("\\" + directory, target)) return std::nullopt;
  return target;
}

bool CommandFound(const std::string& command, const std::string& hostDirectory) {
  const size_t start = command.find_first_not_of(kBlanks);
  if (start == std::string::npos) return true;
  const std::string word =
      platform::TextToUtf8(command.substr(start, command.find_first_of(kBlanks, start) - start));
  if (IsInterpreterCommand(word) || IsBatchFile(hostDirectory, word)) return true;
  if (std::ranges::find(kShellCommands, word) != std::end(kShellCommands)) return true;
  if (word.find('/') != std::string::npos) {
    return IsProgram(word[0] == '/' ? word : Joined(hostDirectory, word));
  }
  return OnPath(word);
}
