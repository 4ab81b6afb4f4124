// SPDX-License-Identifier: GPL-2.0-or-later
// Another user's program beside the test: a process of nobody's that takes hold of
// something and keeps it until the test ends it. Needs root.
#pragma once

#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "scratch_dir.h"

class OtherUsersHold {
 public:
  // Runs take() as nobody in a child process, which stays until this is destroyed; take
  // says whether it took hold.
  template <typename Take>
  explicit OtherUsersHold(Take take) {
    if (::pipe(ready_) != 0) return;
    child_ = ::fork();
    if (child_ != 0) return;
    ::setgroups(0, nullptr);
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(1);
    const char byte = take() ? 'y' : 'n';
    if (::write(ready_[1], &byte, 1) != 1) ::_exit(1);
    ::pause();
    ::_exit(0);
  }
  ~OtherUsersHold() {
    if (child_ > 0) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, nullptr, 0);
    }
    ::close(ready_[0]);
    ::close(ready_[1]);
  }
  OtherUsersHold(const OtherUsersHold&) = delete;
  OtherUsersHold& operator=(const OtherUsersHold&) = delete;

  // Waits for the child's answer: whether it took hold.
  bool Took() {
    char byte = 0;
    return child_ > 0 && ::read(ready_[0], &byte, 1) == 1 && byte == 'y';
  }

 private:
  int ready_[2] = {-1, -1};
  pid_t child_ = -1;
};
