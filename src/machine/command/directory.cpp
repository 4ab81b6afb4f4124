// SPDX-License-Identifier: GPL-2.0-or-later
// Drives and directories as DOS's CD sees them, over the host interface: names are
// separated by "\" or "/", written in code page 437 and found under their UTF-8 form on
// the host, and a name not found as written is matched without regard to case, since
// DOS's names have none, and then as the close form of a name code page 437 cannot write.
#include <algorithm>
#include <utility>

#include "command/command.h"
#include "dos/dos.h"
#include "host.h"
#include "video/closetext.h"
#include "video/codepage.h"

namespace machine::command {

namespace {

constexpr std::string_view kSeparators = "\\/";
constexpr std::string_view kBlanks = " \t";

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsKind(const std::string& path, Entry kind) {
  return host::KindOf(path) ==
         (kind == Entry::Directory ? host::Kind::Directory : host::Kind::File);
}

std::string Join(const std::string& directory, std::string_view name) {
  std::string path = directory;
  if (path.back() != '/') path += '/';
  path += name;
  return path;
}

void ShowCurrentDirectory(console::Console& console) {
  std::string path;
  if (!CurrentDirectory(0, path)) {
    Say(console, "Invalid directory");
    return;
  }
  Say(console, std::string{static_cast<char>('A' + CurrentDrive()), ':', '\\'} + path);
}

}  // namespace

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

void ChangeDrive(console::Console& console, char letter) {
  if (!DriveExists(letter) || !host::SelectDrive(Upper(letter) - 'A')) {
    Say(console, "Invalid drive specification");
  }
}

namespace {

// A name written as closely as code page 437 can (as record 2 and the shelf tool write
// a name whose letters it lacks: "Lukasz" for "Łukasz") finds the one entry it is the
// close form of; where two are, it finds neither, for it could be either.
bool FindByCloseText(const std::string& directory, const std::vector<std::string>& names,
                     std::string_view name, Entry kind, std::string& found) {
  size_t matches = 0;
  for (const std::string& candidate : names) {
    std::string close;
    if (CloseText(candidate, close) == 0 || !SameName(TextToUtf8(close), name) ||
        !IsKind(Join(directory, candidate), kind)) {
      continue;
    }
    found = candidate;
    ++matches;
  }
  if (matches == 1) return true;
  found.clear();
  return false;
}

}  // namespace

bool FindEntry(const std::string& directory, std::string_view name, Entry kind,
               std::string& found) {
  // The host's calls end a name at its first zero byte, which would name another entry.
  if (name.empty() || name.find('\0') != std::string_view::npos) return false;
  if (IsKind(Join(directory, name), kind)) {
    found = name;
    return true;
  }
  std::vector<std::string> names;
  if (!host::ListDirectory(directory, names)) return false;
  found.clear();
  for (const std::string& candidate : names) {
    if (!SameName(candidate, name) || !IsKind(Join(directory, candidate), kind)) continue;
    if (found.empty() || candidate < found) found = candidate;
  }
  return !found.empty() || FindByCloseText(directory, names, name, kind, found);
}

namespace {

// The host directory of a DOS path from the host directory start, found name by name;
// false when one is missing.
bool FindDirectoryFrom(std::string start, std::string_view path, std::string& target) {
  target = std::move(start);
  while (!path.empty()) {
    const size_t end = std::min(path.size(), path.find_first_of(kSeparators));
    const std::string_view name = path.substr(0, end);
    path.remove_prefix(std::min(path.size(), end + 1));
    if (name.empty()) continue;
    std::string found;
    if (!FindEntry(target, TextToUtf8(name), Entry::Directory, found)) return false;
    target = Join(target, found);
  }
  return true;
}

}  // namespace

bool FindDirectory(std::string_view path, std::string& target) {
  const bool fromRoot = kSeparators.find(path.front()) != std::string_view::npos;
  return FindDirectoryFrom(fromRoot ? host::DriveRoot(CurrentDrive()) : std::string("."), path,
                           target);
}

bool FindDirectoryOnDrive(char drive, std::string_view path, std::string& target) {
  if (drive == '\0') return FindDirectoryFrom(host::DriveRoot(CurrentDrive()), path, target);
  return DriveExists(drive) && FindDirectoryFrom(host::DriveRoot(Upper(drive) - 'A'), path, target);
}

void ChangeDirectory(console::Console& console, std::string_view path) {
  if (path.empty()) {
    ShowCurrentDirectory(console);
    return;
  }
  std::string target;
  if (!FindDirectory(path, target) || !host::ChangeDirectory(target)) {
    Say(console, "Invalid directory");
  }
}

}  // namespace machine::command

namespace machine {

bool DirectoryExists(std::string_view path) {
  path = path.substr(0, path.find_last_not_of(command::kBlanks) + 1);
  std::string target;
  // A drive named in front: from its root.
  if (path.size() >= 2 && path[1] == ':') {
    return command::FindDirectoryOnDrive(path[0], path.substr(2), target);
  }
  return !path.empty() && command::FindDirectory(path, target);
}

}  // namespace machine
