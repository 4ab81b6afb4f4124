// SPDX-License-Identifier: GPL-2.0-or-later
#include "sdl/wayland/answer.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <system_error>
#include <thread>
#include <utility>

namespace sdl {

namespace {

// How long a reader may take nothing before the writer gives up on it.
constexpr int kStallMs = 5000;

// The pipe's end never blocks a write, so that each wait for room is the poll's, bounded.
// A reader that closed its end is a write's error, not the end of the program: the
// writer's thread holds every signal (SIGPIPE among them) blocked.
void Write(int fd, const std::string& text) {
  size_t written = 0;
  pollfd room{fd, POLLOUT, 0};
  while (written < text.size() && ::poll(&room, 1, kStallMs) > 0) {
    const ssize_t put = ::write(fd, text.data() + written, text.size() - written);
    if (put < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (put <= 0) break;
    written += static_cast<size_t>(put);
  }
  ::close(fd);
}

}  // namespace

// The thread starts with every signal blocked, the process's for its other threads.
void Answer(int fd, std::string text) {
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  try {
    std::thread(Write, fd, std::move(text)).detach();
  } catch (const std::system_error&) {
    ::close(fd);
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace sdl
