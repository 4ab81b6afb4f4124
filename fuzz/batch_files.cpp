// SPDX-License-Identifier: GPL-2.0-or-later
// The command interpreter on an arbitrary QUIRDEX.BAT in a sandbox directory: host
// commands go to a recorder and the program's entry does nothing, so only the
// interpreter's own work runs. Every input starts from the sandbox again.
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "command/command.h"
#include "console/console.h"
#include "sandbox.h"

namespace {

constexpr char kBatchFileName[] = "QUIRDEX.BAT";
// A batch file starts at most this many batch files, itself included, per typed line.
constexpr size_t kMaxBatchStarts = 65;

std::string sandbox;
std::vector<std::string> hostCommands;
size_t programRuns = 0;

int RecordHostCommand(machine::console::Console&, const std::string& line) {
  hostCommands.push_back(line);
  return 0;
}

void NoProgram() {
  ++programRuns;
}

size_t LineCount(const std::string& text) {
  size_t lines = 0;
  for (char c : text) lines += c == '\n';
  return lines + 1;
}

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// "X:" and what begins with it without a path, and CD or CHDIR not followed by more of a
// name: the interpreter's own, never the shell's.
bool IsDriveOrCd(const std::string& command) {
  if (command.size() >= 2 && IsLetter(command[0]) && command[1] == ':') {
    return command.substr(0, command.find_first_of(" \t")).find_first_of("\\/") ==
           std::string::npos;
  }
  for (const std::string name : {"CD", "CHDIR"}) {
    if (command.size() < name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < name.size(); ++i) same = same && (command[i] & ~0x20) == name[i];
    if (!same) continue;
    if (command.size() == name.size()) return true;
    const char next = command[name.size()];
    const bool continues =
        IsLetter(next) || (next >= '0' && next <= '9') || static_cast<unsigned char>(next) >= 128;
    if (!continues) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sandbox = fuzz::EnterSandbox();
  fuzz::SilenceStandardOutput();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (::chdir(sandbox.c_str()) != 0) fuzz::Broken("the sandbox is gone");
  fuzz::WriteFile(kBatchFileName, data, size);
  hostCommands.clear();
  programRuns = 0;
  const machine::command::Hooks hooks{NoProgram, RecordHostCommand};
  // The console the interpreter says its lines on, as a session's.
  machine::console::Console console;
  fuzz::Check(machine::command::Interpret(kBatchFileName, hooks, console),
              "the session ended without a closed window");
  const std::string text(reinterpret_cast<const char*>(data), size);
  const size_t mostLines = LineCount(text) * kMaxBatchStarts;
  fuzz::Check(hostCommands.size() + programRuns <= mostLines, "more commands than lines");
  for (const std::string& command : hostCommands) {
    fuzz::Check(command.find('\n') == std::string::npos, "a host command holds a line feed");
    fuzz::Check(!command.empty() && command.front() != ' ' && command.back() != ' ',
                "a host command with blanks around it");
    fuzz::Check(!IsDriveOrCd(command), "a drive word or a CD line reached the shell");
  }
  return 0;
}
