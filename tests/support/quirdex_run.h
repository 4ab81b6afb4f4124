// SPDX-License-Identifier: GPL-2.0-or-later
// The shelf tool run as its users run it: a process in the current directory, with its
// exit status and its output.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "scratch_dir.h"

namespace {

constexpr int kSuccess = 0;
constexpr int kShelfError = 1;
constexpr int kUsageError = 2;

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs quirdex in the current directory with input as its standard input; inChild runs in
// its process just before, with the standard streams in place.
Outcome Quirdex(
    const std::vector<std::string>& args, const std::string& input = "",
    const std::function<void()>& inChild = [] {}) {
  PutFileBytes(".stdin", input);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(::open(".stdin", O_RDONLY), STDIN_FILENO);
    ::dup2(::open(".stdout", O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
    ::dup2(::open(".stderr", O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
    // Opened before inChild may give up root: an ordinary user may have no way into the
    // build directory (a clone under /root).
    const int program = ::open(QUIRDEX, O_RDONLY | O_CLOEXEC);
    inChild();
    std::vector<char*> argv{const_cast<char*>(QUIRDEX)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::fexecve(program, argv.data(), environ);
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  Outcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, FileBytes(".stdout"),
                  FileBytes(".stderr")};
  for (const char* name : {".stdin", ".stdout", ".stderr"}) std::filesystem::remove(name);
  return outcome;
}

}  // namespace
