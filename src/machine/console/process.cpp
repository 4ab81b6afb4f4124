// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

#include "backend.h"
#include "console/terminal_type.h"

extern char** environ;

namespace machine::console {

namespace {

constexpr size_t kReadSize = 4096;
// The most output read ahead of the console's drawing.
constexpr size_t kMostPending = 64 * 1024;
// After the shell's end, output already written may still be on its way through the
// terminal; a program the shell left behind may hold the terminal open, so the wait for
// the terminal's end is short.
constexpr auto kLastOutput = std::chrono::milliseconds(50);
// A command hung up gets this long to end before it is killed.
constexpr auto kHangUpGrace = std::chrono::seconds(1);

// The signals the program leaves to the command while it runs.
constexpr std::array kTerminalSignals{SIGINT, SIGQUIT, SIGTSTP};
static_assert(kTerminalSignals.size() == SignalsToCommand::kSignals);

// The environment for the command: TERM replaced by the console's.
std::vector<std::string> CommandEnvironment() {
  std::vector<std::string> variables;
  for (char** at = environ; *at != nullptr; ++at) {
    if (!std::string_view(*at).starts_with("TERM=")) variables.emplace_back(*at);
  }
  variables.emplace_back("TERM=" + std::string(TerminalType()));
  return variables;
}

// How the shell is started: in a session of its own, so that the terminal it opens first
// becomes its controlling terminal, with the default handling of every signal (the
// program's ignored ones would pass on) and none blocked, and with no descriptor of the
// program's but the terminal as its standard streams.
class Spawn {
 public:
  explicit Spawn(const char* terminalName) {
    posix_spawn_file_actions_init(&actions_);
    posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, terminalName, O_RDWR, 0);
    posix_spawn_file_actions_adddup2(&actions_, STDIN_FILENO, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions_, STDIN_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
    posix_spawnattr_init(&attributes_);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attributes_, &all);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes_, &none);
    posix_spawnattr_setflags(&attributes_,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  }
  ~Spawn() {
    posix_spawnattr_destroy(&attributes_);
    posix_spawn_file_actions_destroy(&actions_);
  }
  Spawn(const Spawn&) = delete;
  Spawn& operator=(const Spawn&) = delete;

  // The shell's process number; 0 with errno's value when it did not start.
  // The shell keeps jobs as an interactive one does (-m): each in a process group of its
  // own, the one in the foreground the terminal's, so that what the line starts with "&"
  // outlives it as a program started from a desktop launcher does: the hangup at the
  // shell's end goes to the foreground alone.
  int Shell(const std::string& line, char* const* environment, pid_t& pid) {
    const char* argv[] = {"sh", "-m", "-c", line.c_str(), nullptr};
    return posix_spawn(&pid, "/bin/sh", &actions_, &attributes_, const_cast<char* const*>(argv),
                       environment);
  }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

std::string Failed(const char* what, int error) {
  return std::string(what) + ": " + std::strerror(error);
}

}  // namespace

HostProcess::HostProcess(const std::string& line, int rows, int columns) {
  Start(line, rows, columns);
  if (!failure_.empty()) return;
  reader_ = std::thread(&HostProcess::Read, this);
  watcher_ = std::thread(&HostProcess::Watch, this);
}

void HostProcess::Start(const std::string& line, int rows, int columns) {
  std::vector<std::string> variables = CommandEnvironment();
  std::vector<char*> environment;
  for (std::string& variable : variables) environment.push_back(variable.data());
  environment.push_back(nullptr);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  int commandSide = -1;
  std::array<char, PATH_MAX> name{};
  if (openpty(&terminal_, &commandSide, name.data(), nullptr, &size) != 0) {
    failure_ = Failed("cannot open a terminal for the command", errno);
    return;
  }
  fcntl(terminal_, F_SETFD, FD_CLOEXEC);
  // What the program has buffered must come before what the command writes.
  std::fflush(nullptr);
  // The command opens its side by name, which makes it its controlling terminal; the
  // program's stays open until then, so that the terminal is never without a user.
  const int error = Spawn(name.data()).Shell(line, environment.data(), pid_);
  close(commandSide);
  if (error != 0) {
    failure_ = Failed("cannot start /bin/sh", error);
    return;
  }
  shellEnded_ = eventfd(0, EFD_CLOEXEC);
  if (shellEnded_ < 0) {
    failure_ = Failed("cannot watch the command", errno);
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    return;
  }
  // Typing into a command that does not read must not stop the program.
  fcntl(terminal_, F_SETFL, fcntl(terminal_, F_GETFL) | O_NONBLOCK);
}

HostProcess::~HostProcess() {
  if (reader_.joinable()) {
    HangUp();
    reader_.join();
    watcher_.join();
  }
  if (shellEnded_ >= 0) close(shellEnded_);
  if (terminal_ >= 0) close(terminal_);
}

void HostProcess::HangUp() {
  std::unique_lock lock(mutex_);
  // Nobody takes the output any more.
  hangingUp_ = true;
  taken_.notify_all();
  // Once the shell is gone, its number may soon be another process's.
  if (shellGone_) {
    changed_.wait(lock, [this] { return over_; });
    return;
  }
  // The shell leads its own process group; the job in the foreground has one of its own.
  const pid_t foreground = tcgetpgrp(terminal_);
  for (const pid_t group : {pid_, foreground}) {
    if (group <= 0) continue;
    kill(-group, SIGHUP);
    kill(-group, SIGCONT);
  }
  if (changed_.wait_for(lock, kHangUpGrace, [this] { return over_; })) return;
  kill(-pid_, SIGKILL);
  if (foreground > 0) kill(-foreground, SIGKILL);
  changed_.wait(lock, [this] { return over_; });
}

void HostProcess::Append(const char* bytes, size_t length) {
  parser::RecordedTokens tokens;
  parser_.Feed(std::string_view(bytes, length), tokens);
  bool first = false;
  {
    // A command that writes faster than the console draws waits for it, as on a terminal,
    // instead of piling its output up here.
    std::unique_lock lock(mutex_);
    taken_.wait(lock, [this] { return output_.Size() < kMostPending || hangingUp_; });
    if (hangingUp_) return;
    first = output_.Empty();
    output_.Append(tokens);
  }
  changed_.notify_all();
  // One wake for output not yet taken is enough.
  if (first) backend::Wake();
}

// The reader thread: output until the shell ends, then what it left on its way.
void HostProcess::Read() {
  std::array<pollfd, 2> watched{{{terminal_, POLLIN, 0}, {shellEnded_, POLLIN, 0}}};
  std::array<char, kReadSize> buffer;
  while (watched[1].revents == 0) {
    if (poll(watched.data(), watched.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (watched[0].revents == 0) continue;
    const ssize_t got = read(terminal_, buffer.data(), buffer.size());
    if (got > 0) {
      Append(buffer.data(), static_cast<size_t>(got));
    } else if (got == 0 || errno != EAGAIN) {
      // Every holder of the terminal has closed it: only the shell's end is left.
      watched[0].fd = -1;
    }
  }
  Drain();
  {
    const std::lock_guard lock(mutex_);
    over_ = true;
  }
  changed_.notify_all();
  backend::Wake();
}

// The watcher thread: the shell's stops and its end. Nothing here could bring a stopped
// command back: Ctrl+Z stops the foreground job and the shell goes on with the line (the
// job ends with it, hung up as a stopped group left behind), and a shell stopped itself
// goes on at once.
void HostProcess::Watch() {
  for (;;) {
    siginfo_t info{};
    // Looked at first without taking it: once taken, the shell's number is free for reuse.
    if (waitid(P_PID, pid_, &info, WEXITED | WSTOPPED | WNOWAIT) != 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (info.si_code != CLD_STOPPED) break;
    waitid(P_PID, pid_, &info, WSTOPPED | WNOHANG);
    kill(-pid_, SIGCONT);
  }
  {
    const std::lock_guard lock(mutex_);
    shellGone_ = true;
  }
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  const std::lock_guard lock(mutex_);
  if (WIFSIGNALED(status)) {
    signal_ = WTERMSIG(status);
  } else {
    exitStatus_ = WEXITSTATUS(status);
  }
  // The reader takes the rest of the output and tells the console.
  const uint64_t one = 1;
  while (write(shellEnded_, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

void HostProcess::Drain() {
  pollfd watched{terminal_, POLLIN, 0};
  std::array<char, kReadSize> buffer;
  // A program left behind may write on without end; the wait for the rest is bounded.
  const auto end = std::chrono::steady_clock::now() + kLastOutput;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0 || poll(&watched, 1, static_cast<int>(left.count())) <= 0) return;
    const ssize_t got = read(terminal_, buffer.data(), buffer.size());
    if (got <= 0) return;
    Append(buffer.data(), static_cast<size_t>(got));
  }
}

parser::RecordedTokens HostProcess::TakeOutput() {
  parser::RecordedTokens output;
  {
    const std::lock_guard lock(mutex_);
    output = std::exchange(output_, {});
  }
  taken_.notify_all();
  return output;
}

bool HostProcess::Ended() {
  if (!failure_.empty()) return true;
  const std::lock_guard lock(mutex_);
  return over_ && output_.Empty();
}

void HostProcess::Write(std::string_view bytes) {
  if (terminal_ < 0) return;
  while (!bytes.empty()) {
    const ssize_t put = write(terminal_, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(put));
  }
}

bool HostProcess::Await(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  changed_.wait_until(lock, deadline, [this] { return over_ || !output_.Empty(); });
  return !over_;
}

SignalsToCommand::SignalsToCommand() {
  struct sigaction ignored {};
  ignored.sa_handler = SIG_IGN;
  for (size_t i = 0; i < kTerminalSignals.size(); ++i) {
    sigaction(kTerminalSignals[i], &ignored, &programHandling_[i]);
  }
}

SignalsToCommand::~SignalsToCommand() {
  for (size_t i = 0; i < kTerminalSignals.size(); ++i) {
    sigaction(kTerminalSignals[i], &programHandling_[i], nullptr);
  }
}

}  // namespace machine::console
