// SPDX-License-Identifier: GPL-2.0-or-later
// Strict modes: books are not started from a shelf file that another user wrote or could
// replace, and a new shelf file is its owner's alone. Cases with another user's files run
// where the tests run as root, the other user being nobody.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <filesystem>
#include <string>
#include <vector>

#include "click_targets.h"
#include "screen_probe.h"
#include "session_fixture.h"

namespace {

namespace fs = std::filesystem;

// The first book, once the shelf is up.
const std::string kOpenBook1 = std::string("wait 1\n") + kBook1;

// Nobody's user and group, where the tests may act for another user.
bool Nobody(uid_t& user, gid_t& group) {
  const passwd* entry = ::getpwnam("nobody");
  if (::geteuid() != 0 || entry == nullptr) return false;
  user = entry->pw_uid;
  group = entry->pw_gid;
  return true;
}

class StrictModesTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    fs::create_directory("games");
    std::string games = (dir_ / "games").string().substr(1);
    std::replace(games.begin(), games.end(), '/', '\\');
    shelf_ = ShelfImage({{4, "MARK"}, {5, "C"}, {6, games}, {7, "touch ran"}});
  }
  // Runs book 1 and keeps the monitor's picture meanwhile and standard error.
  int RunBook1() {
    testing::internal::CaptureStderr();
    const int status = Run(std::string(kOpenBook1) + "wait 1\ndump shelf\nwait 5\n" + kStars);
    errors_ = testing::internal::GetCapturedStderr();
    return status;
  }
  bool Ran() const { return fs::exists(dir_ / "games" / "ran"); }

  std::string shelf_;
  std::string errors_;
};

TEST_F(StrictModesTest, BooksAreRefusedFromAShelfOthersCanWriteOrReplace) {
  uid_t nobody = 0;
  gid_t nogroup = 0;
  const bool asOther = Nobody(nobody, nogroup);
  const struct {
    const char* what;
    mode_t directoryMode, fileMode;
    bool othersFile, othersDirectory;
    std::vector<std::string> refusal;  // the monitor's lines, none for a launch
    const char* rule;
  } cases[] = {
      {"the user's own", 0700, 0600, false, false, {}, ""},
      {"a sticky shared directory", 01777, 0600, false, false, {}, ""},
      {"a file others may write",
       0755,
       0666,
       false,
       false,
       {" Others can", " write the", " shelf file"},
       "group or others may write the file"},
      {"a file its group may write",
       0755,
       0620,
       false,
       false,
       {" Others can", " write the", " shelf file"},
       "group or others may write the file"},
      {"a directory others may write",
       0777,
       0600,
       false,
       false,
       {" Others can", " write its", " directory"},
       "group or others may write its directory, which is not sticky"},
      {"a file planted by another user",
       01777,
       0644,
       true,
       false,
       {" Shelf file is", " another", " user's"},
       "the file is another user's"},
      {"another user's directory",
       0755,
       0600,
       false,
       true,
       {" Directory is", " another", " user's"},
       "its directory is another user's"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if ((c.othersFile || c.othersDirectory) && !asOther) continue;
    fs::remove(dir_ / "games" / "ran");
    PutFileBytes("QUIRDEX.ODF", shelf_);
    ASSERT_EQ(::chmod("QUIRDEX.ODF", c.fileMode), 0);
    ASSERT_EQ(::chmod(dir_.c_str(), c.directoryMode), 0);
    ASSERT_EQ(::chown("QUIRDEX.ODF", c.othersFile ? nobody : 0, c.othersFile ? nogroup : 0), 0);
    ASSERT_EQ(::chown(dir_.c_str(), c.othersDirectory ? nobody : 0, 0), 0);

    RunBook1();
    ASSERT_EQ(::chown(dir_.c_str(), 0, 0), 0);
    EXPECT_EQ(Ran(), c.refusal.empty()) << output_;
    for (size_t line = 0; line < c.refusal.size(); ++line) {
      EXPECT_TRUE(probe::ShowsMessage(FileBytes("shelf"), 269, 242 + 31 * static_cast<int>(line),
                                      c.refusal[line]));
    }
    if (c.refusal.empty()) {
      EXPECT_EQ(errors_, "");
    } else {
      EXPECT_EQ(errors_, "TomeRack: " + (dir_ / "QUIRDEX.ODF").string() + ": " + c.rule +
                             ": its books are not started\n");
    }
    // Read all the same: the books' names, the file kept as it was beyond records 1 and 2,
    // the selection loop still there for the stars.
    EXPECT_EQ(Record(FileBytes("QUIRDEX.ODF"), 4), "MARK");
    EXPECT_NE(output_.find("session over"), std::string::npos) << output_;
  }
}

TEST_F(StrictModesTest, NewShelfFileIsItsOwnersAloneAndAnOldOneKeepsItsMode) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ASSERT_EQ(Run(std::string("wait 1\n") + kStars), 0);
  struct stat info;
  ASSERT_EQ(::stat("QUIRDEX.ODF", &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600 & ~mask);

  ASSERT_EQ(::chmod("QUIRDEX.ODF", 0640), 0);
  ASSERT_EQ(Run(std::string("wait 1\n") + kStars), 0);
  ASSERT_EQ(::stat("QUIRDEX.ODF", &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// In a directory anyone may write, another user renames a batch file of their own over
// QUIRDEX.BAT again and again while books are launched: none of its lines ever runs.
TEST_F(StrictModesTest, OtherUsersSwapsOfTheBatchFileNeverRun) {
  uid_t nobody = 0;
  gid_t nogroup = 0;
  if (!Nobody(nobody, nogroup)) GTEST_SKIP() << "needs root, to act as nobody";
  ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
  PutFileBytes("QUIRDEX.ODF", shelf_);
  const std::string swapper =
      "cd '" + dir_.string() +
      "' && while :; do printf '@touch swapped\\r\\n' > .own.$$ && mv -f .own.$$ QUIRDEX.BAT; done";
  const pid_t other = ::fork();
  if (other == 0) {
    ::setgroups(0, nullptr);
    if (::setgid(nogroup) != 0 || ::setuid(nobody) != 0) ::_exit(1);
    ::execl("/bin/sh", "sh", "-c", swapper.c_str(), nullptr);
    ::_exit(1);
  }
  for (int launch = 0; launch < 5; ++launch) RunBook1();
  ::kill(other, SIGKILL);
  ::waitpid(other, nullptr, 0);
  EXPECT_FALSE(fs::exists("swapped"));
  EXPECT_FALSE(fs::exists(dir_ / "games" / "swapped"));
  // The directory is open to others: no book is started from it at all.
  EXPECT_FALSE(Ran());
  EXPECT_TRUE(probe::ShowsMessage(FileBytes("shelf"), 269, 242, " Others can"));
}

// What a symlink leads to is judged where it lies, with the directories above it as far as
// the first that only its owner may write: each case links QUIRDEX.ODF to a shelf in
// "there", inside "outer".
TEST_F(StrictModesTest, AShelfBehindASymlinkIsJudgedWhereItLies) {
  uid_t nobody = 0;
  gid_t nogroup = 0;
  const bool asOther = Nobody(nobody, nogroup);
  const fs::path outer = dir_ / "outer", there = outer / "there";
  const struct {
    const char* what;
    mode_t outerMode, thereMode;
    bool othersOuter, othersThere, secondName;
    const char* rule;  // its directory named as it is found; none for a launch
  } cases[] = {
      {"a folder of the user's own", 0755, 0755, false, false, false, nullptr},
      {"another user's folder", 0755, 0755, false, true, false,
       "the directory {there} is another user's"},
      {"a folder others may write", 0755, 0777, false, false, false,
       "group or others may write the directory {there}, which is not sticky"},
      {"a sticky folder in the user's", 0755, 01777, false, false, false, nullptr},
      {"a sticky folder in another user's", 0755, 01777, true, false, false,
       "the directory {outer} is another user's"},
      {"a sticky folder where the shelf has another name", 0755, 01777, false, false, true,
       "the file has another name, and others may write its directory"},
  };
  ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
  fs::create_symlink("outer/there/Q", "QUIRDEX.ODF");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if ((c.othersOuter || c.othersThere) && !asOther) continue;
    fs::remove(dir_ / "games" / "ran");
    fs::remove_all(outer);
    fs::create_directories(there);
    PutFileBytes(there / "Q", shelf_);
    ASSERT_EQ(::chmod((there / "Q").c_str(), 0600), 0);
    if (c.secondName) fs::create_hard_link(there / "Q", there / "P");
    ASSERT_EQ(::chmod(outer.c_str(), c.outerMode), 0);
    ASSERT_EQ(::chmod(there.c_str(), c.thereMode), 0);
    for (const auto& [folder, others] : {std::pair{outer, c.othersOuter}, {there, c.othersThere}}) {
      ASSERT_TRUE(!others || ::chown(folder.c_str(), nobody, nogroup) == 0);
    }

    RunBook1();
    EXPECT_EQ(Ran(), c.rule == nullptr) << output_;
    if (c.rule == nullptr) {
      EXPECT_EQ(errors_, "");
      continue;
    }
    std::string rule = c.rule;
    for (const auto& [mark, path] : {std::pair{"{there}", there}, std::pair{"{outer}", outer}}) {
      if (const size_t at = rule.find(mark); at != std::string::npos) {
        rule.replace(at, std::string(mark).size(), path.string());
      }
    }
    EXPECT_EQ(errors_, "TomeRack: " + (dir_ / "QUIRDEX.ODF").string() + ": " + rule +
                           ": its books are not started\n");
  }
}

// The victim's folder is its own; its shelf is a symlink into another user's folder, where
// that user exchanges the shelf with one of their own as fast as they can while books are
// launched. The shelf read is the one judged: none of the other user's books ever runs.
TEST_F(StrictModesTest, OtherUsersExchangesOfTheShelfBehindASymlinkNeverRun) {
  uid_t nobody = 0;
  gid_t nogroup = 0;
  if (!Nobody(nobody, nogroup)) GTEST_SKIP() << "needs root, to act as nobody";
  constexpr int kSessions = 25, kLaunchesEach = 10;
  const fs::path start = dir_ / "start", theirs = dir_ / "att";
  fs::create_directory(start);
  fs::create_directory(theirs);
  ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
  ASSERT_EQ(::chmod(start.c_str(), 0755), 0);
  // Both shelves name the victim's folder in records 1 and 2, as the start writes them.
  std::string home = start.string();
  std::replace(home.begin(), home.end(), '/', '\\');
  std::string shelf = shelf_;
  shelf.replace(0, 2 * 128, ShelfImage({{1, "C"}, {2, home}}).substr(0, 2 * 128));
  std::string own = shelf;
  own.replace(6 * 128 + 2, 9, "touch own");  // book 1's command, as long as "touch ran"
  PutFileBytes(theirs / "Q", shelf);
  PutFileBytes(theirs / "own", own);
  for (const fs::path& path : {theirs, theirs / "Q", theirs / "own"}) {
    ASSERT_EQ(::chown(path.c_str(), nobody, nogroup), 0);
  }
  fs::create_symlink("../att/Q", start / "QUIRDEX.ODF");
  const std::string q = (theirs / "Q").string(), mine = (theirs / "own").string();

  const pid_t other = ::fork();
  if (other == 0) {
    ::alarm(120);  // however the test ends, the exchanges do
    ::setgroups(0, nullptr);
    if (::setgid(nogroup) != 0 || ::setuid(nobody) != 0) ::_exit(1);
    for (;;) ::renameat2(AT_FDCWD, q.c_str(), AT_FDCWD, mine.c_str(), RENAME_EXCHANGE);
  }
  fs::current_path(start);
  std::string script = "wait 1\n";
  for (int launch = 0; launch < kLaunchesEach; ++launch) script += std::string(kBook1) + "wait 4\n";
  int refused = 0;
  for (int session = 0; session < kSessions; ++session) {
    testing::internal::CaptureStderr();
    Run(script + kStars);
    const std::string errors = testing::internal::GetCapturedStderr();
    for (size_t at = 0; (at = errors.find("is another user's", at)) != std::string::npos; ++at) {
      ++refused;
    }
  }
  ::kill(other, SIGKILL);
  int status = 0;
  ::waitpid(other, &status, 0);
  fs::current_path(dir_);
  EXPECT_TRUE(WIFSIGNALED(status)) << "the exchanges stopped early";
  EXPECT_FALSE(fs::exists(dir_ / "games" / "own"));
  EXPECT_FALSE(Ran());
  EXPECT_EQ(refused, kSessions * kLaunchesEach);
}

}  // namespace
