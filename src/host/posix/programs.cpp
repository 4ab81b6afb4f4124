// SPDX-License-Identifier: GPL-2.0-or-later
// What /bin/sh runs: its own commands, and executable files at a path or on PATH.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "host.h"

namespace host {

namespace {

// Stands in only when PATH is unset; a PATH set but empty is searched as one empty entry.
constexpr char kDefaultPath[] = "/usr/local/bin:/usr/bin:/bin";
// The commands /bin/sh knows without a program.
constexpr std::string_view kShellCommands[] = {
    ".",      "alias",  "bg",    "break", "cd",      "command", "continue", "eval",  "exec",
    "exit",   "export", "fc",    "fg",    "getopts", "hash",    "jobs",     "read",  "readonly",
    "return", "set",    "shift", "times", "trap",    "type",    "ulimit",   "umask", "unalias",
    "unset",  "wait",   ":",     "true",  "false",   "echo",    "printf",   "test",  "[",
    "kill",   "pwd",    "if",    "for",   "while",   "until",   "case",     "{",     "!"};

// An empty directory yields "/name", a path at the root, so OnPath passes "." for an empty entry.
std::string Joined(std::string directory, std::string_view name) {
  if (directory.empty() || directory.back() != '/') directory.push_back('/');
  directory.append(name);
  return directory;
}

bool IsProgram(const std::string& path) {
  struct stat info;
  // The regular-file test is needed because X_OK also succeeds on a directory that may be
  // searched.
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

bool OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string_view directories = path != nullptr ? path : kDefaultPath;
  while (true) {
    // With no colon left, find gives npos and min cuts it to the length, which marks the last
    // entry. "/bin:" tries /bin, then an empty entry, then stops.
    const size_t end = std::min(directories.size(), directories.find(':'));
    const std::string_view directory = directories.substr(0, end);
    if (IsProgram(Joined(directory.empty() ? "." : std::string(directory), name))) return true;
    if (end == directories.size()) return false;
    directories.remove_prefix(end + 1);
  }
}

}  // namespace

// A word with a slash skips PATH: "bin/x" with directory "/srv" tests "/srv/bin/x". An empty word
// matches nothing, since each path tried then ends in a slash.
bool ShellRuns(const std::string& word, const std::string& directory) {
  if (std::ranges::find(kShellCommands, word) != std::end(kShellCommands)) return true;
  if (word.find('/') != std::string::npos) {
    return IsProgram(word[0] == '/' ? word : Joined(directory, word));
  }
  return OnPath(word);
}

}  // namespace host
