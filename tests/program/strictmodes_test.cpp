// SPDX-License-Identifier: GPL-2.0-or-later
// Strict modes: books are not started from a shelf file that another user wrote or could
// replace, and a new shelf file is its owner's alone. Cases with another user's files run
// where the tests run as root, the other user being nobody.
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "screen_probe.h"
#include "session_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr char kBook1[] = "wait 1\nclick 14 40\n";
constexpr char kStars[] = "click 440 310\n";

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
    const int status = Run(std::string(kBook1) + "wait 1\ndump shelf\nwait 5\n" + kStars);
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

}  // namespace
