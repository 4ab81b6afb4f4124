// SPDX-License-Identifier: GPL-2.0-or-later
// Command lines on a POSIX host go to /bin/sh, with this process's standard streams.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host.h"

extern char** environ;

namespace host {

namespace {

// The shell's own status for a command it could not start.
constexpr int kNotStarted = 127;
// The shell's status for a command ended by a signal: 128 plus the signal.
constexpr int kSignalled = 128;

}  // namespace

int RunCommandLine(const std::string& line) {
  // What this process has written must come before what the command writes.
  std::fflush(nullptr);
  const char* argv[] = {"sh", "-c", line.c_str(), nullptr};
  // The program ignores SIGXFSZ so that a full disk reads as "Disk full"; the command
  // gets the signal's default back.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t child;
  const int failed =
      posix_spawn(&child, "/bin/sh", nullptr, &attributes, const_cast<char**>(argv), environ);
  posix_spawnattr_destroy(&attributes);
  if (failed != 0) {
    std::fprintf(stderr, "TomeRack: cannot start /bin/sh: %s\n", std::strerror(failed));
    return kNotStarted;
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return kNotStarted;
  }
  if (WIFSIGNALED(status)) return kSignalled + WTERMSIG(status);
  return WEXITSTATUS(status);
}

}  // namespace host
