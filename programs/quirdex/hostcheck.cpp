// SPDX-License-Identifier: GPL-2.0-or-later
#include "hostcheck.h"

#include <algorithm>
#include <string_view>

#include "command/command.h"
#include "commandnames.h"
#include "host.h"
#include "video/codepage.h"

namespace {

using machine::command::Entry;
using machine::command::FindEntry;
using machine::command::SameName;

// What the interpreter runs itself, before any host command; CD's argument may follow its
// name without a blank, as in "CD\GAMES".
constexpr std::string_view kInterpreterCommands[] = {"TOMERACK", "TOMERACK.EXE"};
constexpr std::string_view kDirectoryCommands[] = {"CD", "CHDIR"};
constexpr std::string_view kArgumentStarts = "\\/.";
constexpr std::string_view kBatchExtension = ".BAT";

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

}  // namespace

std::optional<std::string> HostDirectory(const std::string& drive, const std::string& directory) {
  // The launch changes to the drive, then to "\" and the directory.
  std::string target;
  if (!machine::command::FindDirectoryOnDrive(drive.empty() ? '\0' : drive[0], directory, target)) {
    return std::nullopt;
  }
  return target;
}

std::string MissingCommand(const std::string& command, const std::string& hostDirectory) {
  for (const std::string& name : CommandNames(machine::TextToUtf8(command))) {
    if (!IsInterpreterCommand(name) && !IsBatchFile(hostDirectory, name) &&
        !host::ShellRuns(name, hostDirectory)) {
      return name;
    }
  }
  return "";
}
