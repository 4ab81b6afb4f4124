// SPDX-License-Identifier: GPL-2.0-or-later
// One TomeRack per shelf directory: a second copy started where one runs says so and
// ends, touching neither file; a copy that died holds nothing.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "click_targets.h"
#include "dos/dos.h"
#include "session_fixture.h"

namespace {

namespace fs = std::filesystem;

// The characters of a dump of the text mode's cells, which alternate with attributes.
std::string TextOf(const std::string& cells) {
  std::string text;
  for (size_t at = 0; at < cells.size(); at += 2) text += cells[at];
  return text;
}

class SessionHoldTest : public SessionTest {
 protected:
  // Runs a session while another process holds a directory, the current one unless
  // told, as a running TomeRack holds its own.
  int RunBesideAnother(const std::string& script, const fs::path& holder = ".") {
    int ready[2], done[2];
    if (::pipe(ready) != 0 || ::pipe(done) != 0) return -1;
    const pid_t other = ::fork();
    if (other == 0) {
      ::close(done[1]);
      fs::current_path(holder);
      const machine::DirectoryHold hold;
      char byte = hold.Held() ? 'y' : 'n';
      if (::write(ready[1], &byte, 1) != 1 || ::read(done[0], &byte, 1) < 0) ::_exit(1);
      ::_exit(0);
    }
    char held = 0;
    if (::read(ready[0], &held, 1) != 1 || held != 'y') return -1;
    testing::internal::CaptureStderr();
    const int status = Run(script);
    errors_ = testing::internal::GetCapturedStderr();
    ::close(done[1]);
    ::waitpid(other, nullptr, 0);
    for (const int fd : {ready[0], ready[1], done[0]}) ::close(fd);
    return status;
  }

  std::string errors_;
};

TEST_F(SessionHoldTest, SecondCopyInTheDirectorySaysSoAndTouchesNothing) {
  PutFileBytes("QUIRDEX.ODF", ShelfImage({{4, "KEEP"}}));
  const std::string shelf = FileBytes("QUIRDEX.ODF");
  PutFileBytes("QUIRDEX.BAT", "old");
  EXPECT_EQ(RunBesideAnother("wait 1\ndump screen\nkey x\n" + std::string(kStars)), 1);
  EXPECT_EQ(errors_, "TomeRack: Another TomeRack is running in this directory\n");
  EXPECT_NE(TextOf(FileBytes("screen")).find("Another TomeRack is running in this directory"),
            std::string::npos);
  EXPECT_TRUE(FileBytes("QUIRDEX.ODF") == shelf);
  EXPECT_EQ(FileBytes("QUIRDEX.BAT"), "old");
  EXPECT_NE(output_.find("session over"), std::string::npos) << output_;
}

TEST_F(SessionHoldTest, CopiesInOtherDirectoriesAndAfterADeadOneRun) {
  fs::create_directory("other");
  fs::current_path("other");
  EXPECT_EQ(RunBesideAnother(std::string("wait 1\n") + kStars, dir_), 0);
  EXPECT_EQ(errors_, "");
  EXPECT_TRUE(fs::exists("QUIRDEX.ODF"));
  fs::current_path(dir_);
  fs::remove_all("other");

  // A copy killed while it held the directory leaves no lock behind.
  const pid_t dead = ::fork();
  if (dead == 0) {
    const machine::DirectoryHold hold;
    ::_exit(hold.Held() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(dead, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(Run(std::string("wait 1\n") + kStars), 0);
  EXPECT_NE(output_.find("session over"), std::string::npos) << output_;
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1)
      << "only the shelf file: no lock file";
}

// Another user who can open the directory locks it as the hold once did: TomeRack is
// not kept out, its hold being a lock of its own user's.
TEST_F(SessionHoldTest, AnotherUsersLockOnTheDirectoryDoesNotKeepItOut) {
  const passwd* nobody = ::getpwnam("nobody");
  if (::geteuid() != 0 || nobody == nullptr) GTEST_SKIP() << "needs root, to act as nobody";
  ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t other = ::fork();
  if (other == 0) {
    ::setgroups(0, nullptr);
    if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(1);
    const int fd = ::open(".", O_RDONLY | O_DIRECTORY);
    const char byte = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
    if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
    ::pause();
    ::_exit(0);
  }
  char locked = 0;
  ASSERT_EQ(::read(ready[0], &locked, 1), 1);
  EXPECT_EQ(locked, 'y');
  testing::internal::CaptureStderr();
  EXPECT_EQ(Run(std::string("wait 1\n") + kStars), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ::kill(other, SIGKILL);
  ::waitpid(other, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
}

// A run or an import killed between naming its draft and renaming it leaves the draft;
// the next start removes those of processes that are gone, and only those.
TEST_F(SessionTest, StartRemovesTheDraftsOfDeadProcesses) {
  const pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  ::waitpid(dead, nullptr, 0);
  const pid_t live = ::fork();
  if (live == 0) {
    ::pause();
    ::_exit(0);
  }
  const std::string gone = std::to_string(dead), running = std::to_string(live);
  for (const std::string& name : {"QUIRDEX.ODF.new-" + gone, "QUIRDEX.BAT.new-" + gone,
                                  "QUIRDEX.BAT.new-" + running, std::string("QUIRDEX.ODF.new-x")}) {
    PutFileBytes(name, "draft");
  }
  EXPECT_EQ(Run(std::string("wait 1\n") + kStars), 0);
  ::kill(live, SIGKILL);
  ::waitpid(live, nullptr, 0);
  EXPECT_FALSE(fs::exists("QUIRDEX.ODF.new-" + gone));
  EXPECT_FALSE(fs::exists("QUIRDEX.BAT.new-" + gone));
  EXPECT_TRUE(fs::exists("QUIRDEX.BAT.new-" + running));
  EXPECT_TRUE(fs::exists("QUIRDEX.ODF.new-x"));
}

// The runner's status follows the session's even when the script ends first: an error
// message still waiting for its key is a failed run.
TEST_F(SessionHoldTest, ScriptEndingWhileAnErrorWaitsFails) {
  EXPECT_EQ(RunBesideAnother("wait 1\n"), 1);
  EXPECT_NE(output_.find("script over"), std::string::npos) << output_;
}

// A directory its user may enter but not read (mode 0311) is held all the same: the lock
// never opens the directory.
TEST_F(SessionHoldTest, DirectoryThatCannotBeReadIsHeldAllTheSame) {
  const passwd* nobody = ::getpwnam("nobody");
  if (::geteuid() != 0 || nobody == nullptr) GTEST_SKIP() << "needs root, to act as nobody";
  const uid_t user = nobody->pw_uid;
  const gid_t group = nobody->pw_gid;
  for (const char* name : {"unreadable", "home"}) {
    fs::create_directory(name);
    ASSERT_EQ(::chown(name, user, group), 0);
  }
  ASSERT_EQ(::chmod("unreadable", 0311), 0);
  ASSERT_EQ(::chmod(dir_.c_str(), 0711), 0);
  const std::string home = (dir_ / "home").string();
  // A hold taken as nobody, its answer on the pipe; the holder waits until it is closed.
  int answers[2], done[2];
  ASSERT_EQ(::pipe(answers), 0);
  ASSERT_EQ(::pipe(done), 0);
  auto holdAsNobody = [&] {
    const pid_t child = ::fork();
    if (child != 0) return child;
    ::close(done[1]);
    ::setgroups(0, nullptr);
    if (::setgid(group) != 0 || ::setuid(user) != 0 || ::chdir("unreadable") != 0) ::_exit(1);
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("XDG_RUNTIME_DIR");
    ::unsetenv("XDG_STATE_HOME");
    const machine::DirectoryHold hold;
    char byte = hold.Held() ? 'y' : 'n';
    if (::write(answers[1], &byte, 1) != 1 || ::read(done[0], &byte, 1) < 0) ::_exit(1);
    ::_exit(0);
  };
  const pid_t first = holdAsNobody();
  char held = 0;
  ASSERT_EQ(::read(answers[0], &held, 1), 1);
  EXPECT_EQ(held, 'y');
  const pid_t second = holdAsNobody();
  ASSERT_EQ(::read(answers[0], &held, 1), 1);
  EXPECT_EQ(held, 'n');
  ::close(done[1]);
  ::waitpid(first, nullptr, 0);
  ::waitpid(second, nullptr, 0);
  for (const int fd : {answers[0], answers[1], done[0]}) ::close(fd);
}

}  // namespace
