// SPDX-License-Identifier: GPL-2.0-or-later
// Programs started beside TomeRack on a POSIX host, each in a process group of its own so
// that stopping it stops what it started too.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

#include "host.h"

extern char** environ;

namespace host {

Failure StartProcess(const std::vector<std::string>& argv, Process& process) {
  std::vector<char*> words;
  for (const std::string& word : argv) words.push_back(const_cast<char*>(word.c_str()));
  words.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  // A new process group, and the signal the program ignores (SIGXFSZ) at its default.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setpgroup(&attributes, 0);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
  pid_t child;
  const int failed = posix_spawnp(&child, words[0], &actions, &attributes, words.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    errno = failed;
    return failed == ENOENT   ? Failure::Missing
           : failed == EACCES ? Failure::Denied
                              : Failure::Other;
  }
  process.id = child;
  return Failure::None;
}

void StopProcess(const Process& process) {
  if (process.IsRunning()) kill(-static_cast<pid_t>(process.id), SIGTERM);
}

void ReapProcess(Process& process) {
  if (!process.IsRunning()) return;
  const pid_t ended = waitpid(static_cast<pid_t>(process.id), nullptr, WNOHANG);
  if (ended != 0) process.id = -1;  // reaped, or no child of ours any more
}

}  // namespace host
