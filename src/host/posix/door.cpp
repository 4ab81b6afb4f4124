// SPDX-License-Identifier: GPL-2.0-or-later
// The door of a hold, on a POSIX host: a Unix socket named as the lock file and ".door",
// in the same folder of the user's own, for the user alone. A knock is a connection that
// sends the activation token, nothing for none, and closes its side; the holder answers
// it and says so with one byte, which tells too whether the answer was declined. Only the user's
// own processes are answered, and only the user's own holder is believed.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include "door.h"
#include "host.h"

namespace host {

namespace {

constexpr char kDoorSuffix[] = ".door";
constexpr mode_t kOwnerOnly = 0600;
// Knocks that may wait while one is answered.
constexpr int kWaiting = 4;
// A token is a short printable string; anything longer or other is no token.
constexpr size_t kLongestToken = 1024;
// How long either side waits for the other's bytes.
constexpr int kPatienceMillis = 2000;
constexpr char kAnswered = 'y';
constexpr char kDeclined = 'n';

Answer answer = nullptr;

struct Door {
  int socket = -1;
  std::string lockName;
  std::thread answering;
  bool declined = false;  // by the answer of the knock being answered
};
Door door;

// The door's socket address. A door whose name does not fit one is named through a
// descriptor of its folder (/proc/self/fd/N/...), which the kernel resolves to the same
// file: a deep home or state folder would otherwise leave the hold without a door.
class Address {
 public:
  explicit Address(const std::string& lockName) {
    address_.sun_family = AF_UNIX;
    if (lockName.empty()) return;
    std::string name = lockName + kDoorSuffix;
    if (name.size() >= sizeof address_.sun_path) {
      const size_t slash = name.rfind('/');
      if (slash == std::string::npos) return;
      folder_ = ::open(name.substr(0, slash).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      if (folder_ < 0) return;
      name = "/proc/self/fd/" + std::to_string(folder_) + name.substr(slash);
      if (name.size() >= sizeof address_.sun_path) return;
    }
    std::memcpy(address_.sun_path, name.c_str(), name.size() + 1);
    named_ = true;
  }
  ~Address() {
    if (folder_ >= 0) ::close(folder_);
  }
  Address(const Address&) = delete;
  Address& operator=(const Address&) = delete;

  bool Named() const { return named_; }
  const char* Path() const { return address_.sun_path; }
  const sockaddr* Socket() const { return reinterpret_cast<const sockaddr*>(&address_); }
  static constexpr socklen_t kSize = sizeof(sockaddr_un);

 private:
  sockaddr_un address_{};
  int folder_ = -1;
  bool named_ = false;
};

bool SameUser(int socket) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
         peer.uid == ::geteuid();
}

// Waits for the socket to be readable; false when the other side keeps silent.
bool Readable(int socket) {
  pollfd wait{socket, POLLIN, 0};
  int ready;
  do {
    ready = ::poll(&wait, 1, kPatienceMillis);
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

// What the knock brings, up to its end; false when it is no token.
bool ReadToken(int socket, std::string& token) {
  char chunk[256];
  for (;;) {
    if (!Readable(socket)) return false;
    const ssize_t got = ::recv(socket, chunk, sizeof chunk, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    token.append(chunk, static_cast<size_t>(got));
    if (token.size() > kLongestToken) return false;
  }
  return std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

void Answering(int socket) {
  for (;;) {
    const int knock = ::accept4(socket, nullptr, nullptr, SOCK_CLOEXEC);
    if (knock < 0 && (errno == EINTR || errno == ECONNABORTED)) continue;
    // The door is closing (or cannot take another knock).
    if (knock < 0) return;
    if (std::string token; SameUser(knock) && ReadToken(knock, token)) {
      door.declined = false;
      answer(token);
      ::send(knock, door.declined ? &kDeclined : &kAnswered, 1, MSG_NOSIGNAL);
    }
    ::close(knock);
  }
}

// The signals sent to the process go to its other threads, whose waits they end.
std::thread DeafThread(int socket) {
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  std::thread thread(Answering, socket);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return thread;
}

}  // namespace

void AnswerKnocks(Answer given) {
  answer = given;
}

// A door of the same name is one a holder killed before it closed it.
void OpenDoor(const std::string& lockName) {
  const Address address(lockName);
  if (answer == nullptr || door.socket >= 0 || !address.Named()) return;
  const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket < 0) return;
  ::unlink(address.Path());
  if (::bind(socket, address.Socket(), Address::kSize) != 0 ||
      ::chmod(address.Path(), kOwnerOnly) != 0 || ::listen(socket, kWaiting) != 0) {
    ::unlink(address.Path());
    ::close(socket);
    return;
  }
  door.socket = socket;
  door.lockName = lockName;
  door.answering = DeafThread(socket);
}

// Shut, the socket ends the thread's wait for a knock.
void CloseDoor(const std::string& lockName) {
  if (door.socket < 0 || lockName != door.lockName) return;
  const Address address(lockName);
  if (address.Named()) ::unlink(address.Path());
  ::shutdown(door.socket, SHUT_RDWR);
  door.answering.join();
  ::close(door.socket);
  door = {};
}

void DeclineKnock() {
  door.declined = true;
}

bool KnockAtHolder(const std::string& token, bool* followed) {
  const Address address(LockName());
  if (!address.Named()) return false;
  const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket < 0) return false;
  char reply = 0;
  const bool answered =
      ::connect(socket, address.Socket(), Address::kSize) == 0 && SameUser(socket) &&
      ::send(socket, token.data(), token.size(), MSG_NOSIGNAL) ==
          static_cast<ssize_t>(token.size()) &&
      ::shutdown(socket, SHUT_WR) == 0 && Readable(socket) && ::recv(socket, &reply, 1, 0) == 1 &&
      (reply == kAnswered || reply == kDeclined);
  ::close(socket);
  if (followed != nullptr) *followed = answered && reply == kAnswered;
  return answered;
}

}  // namespace host
