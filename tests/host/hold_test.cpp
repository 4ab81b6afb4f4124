// SPDX-License-Identifier: GPL-2.0-or-later
// The hold's folder is the user's alone: a runtime folder, or a folder of the holds in it,
// that another user could write, or that is theirs or a symlink, is passed over for the
// state folder, saying so; the hold there keeps a second holder out all the same.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "host.h"
#include "other_user.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr char kAlone[] = "not a folder of yours alone (mode 0700)";

// The holds are looked for in a runtime folder "run" and a state folder "state" of the
// test's own.
class HoldFolderTest : public ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    Keep("XDG_RUNTIME_DIR", (dir_ / "run").string());
    Keep("XDG_STATE_HOME", (dir_ / "state").string());
    fs::create_directory("work");
    fs::current_path("work");
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value.has_value) {
        ::setenv(name.c_str(), value.text.c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
    ScratchDirTest::TearDown();
  }

  // Holds the directory, keeping what standard error said, and asks a second process
  // whether it can hold it too.
  host::Failure HoldAndTryAgain(host::File& hold, std::string& said, std::string& second) {
    testing::internal::CaptureStderr();
    const host::Failure failure = host::HoldDirectory(hold);
    said = testing::internal::GetCapturedStderr();
    second = ChildReport([] {
      host::File again;
      return std::string(host::HoldDirectory(again) == host::Failure::Locked ? "locked" : "held");
    });
    return failure;
  }

  // Gives the folder to nobody, or leaves it the user's.
  static bool Own(const fs::path& folder, bool nobodys) {
    return !nobodys || ::chown(folder.c_str(), kNobody, kNobody) == 0;
  }

  // The lock files in a folder.
  static int Locks(const fs::path& folder) {
    std::error_code missing;
    return static_cast<int>(std::distance(fs::directory_iterator(folder, missing), {}));
  }

 private:
  struct Saved {
    bool has_value = false;
    std::string text;
  };
  void Keep(const std::string& name, const std::string& value) {
    const char* before = std::getenv(name.c_str());
    saved_.emplace_back(name, Saved{before != nullptr, before ? before : ""});
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  std::vector<std::pair<std::string, Saved>> saved_;
};

// Each case has a runtime folder of its own, since a folder passed over is said once.
TEST_F(HoldFolderTest, ARuntimeFolderNotTheUsersAloneIsPassedOverForTheStateFolder) {
  enum Refused { kNone, kRuntime, kHolds };
  const struct {
    const char* what;
    mode_t mode;       // the runtime folder's
    bool others;       // it is another user's
    bool linked;       // it is a symlink to a folder of that mode
    mode_t holdsMode;  // its folder of the holds, where one stands
    bool othersHolds;  // that is another user's
    Refused refused;
  } cases[] = {
      {"the user's own, mode 0700", 0700, false, false, 0, false, kNone},
      {"open to all", 0777, false, false, 0, false, kRuntime},
      {"sticky and shared", 01777, false, false, 0, false, kRuntime},
      {"readable by its group", 0750, false, false, 0, false, kRuntime},
      {"a symlink to a folder of the user's own", 0700, false, true, 0, false, kRuntime},
      {"another user's", 0700, true, false, 0, false, kRuntime},
      {"its folder of the holds open to others", 0700, false, false, 0755, false, kHolds},
      {"its folder of the holds another user's", 0700, false, false, 0700, true, kHolds},
  };
  ASSERT_EQ(::chmod(dir_.c_str(), 0700), 0);
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if ((c.others || c.othersHolds) && ::geteuid() != 0) continue;
    const fs::path run = dir_ / ("run" + std::to_string(++number)), own = run / "tomerack";
    const fs::path real = c.linked ? dir_ / ("real" + std::to_string(number)) : run;
    ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
    fs::remove_all(dir_ / "state");
    fs::create_directory(real);
    if (c.linked) fs::create_directory_symlink(real, run);
    ASSERT_EQ(::chmod(real.c_str(), c.mode), 0);
    ASSERT_TRUE(Own(real, c.others));
    if (c.holdsMode != 0) {
      fs::create_directory(own);
      ASSERT_EQ(::chmod(own.c_str(), c.holdsMode), 0);
      ASSERT_TRUE(Own(own, c.othersHolds));
    }

    host::File hold;
    std::string said, second;
    ASSERT_EQ(HoldAndTryAgain(hold, said, second), host::Failure::None);
    EXPECT_EQ(second, "locked");
    const fs::path holds = dir_ / "state" / "tomerack" / "holds";
    if (c.refused == kNone) {
      EXPECT_EQ(said, "");
      EXPECT_EQ(Locks(own), 1);
      EXPECT_EQ(Locks(holds), 0);
    } else {
      const fs::path refused = c.refused == kRuntime ? run : own;
      EXPECT_EQ(said,
                "TomeRack: " + refused.string() + ": " + kAlone + ", so no hold is kept there\n");
      EXPECT_EQ(Locks(holds), 1);
      struct stat info;
      ASSERT_EQ(::stat(holds.c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
    host::ReleaseHold(hold);
  }
}

// In a shared runtime folder another user makes the folder of the holds, open to all, and
// holds a lock named for the directory, as anyone who can look at it can name it: the
// user's start is not kept out, and its hold lies where that user cannot remove it.
TEST_F(HoldFolderTest, AnotherUsersLockInASharedRuntimeFolderDeniesNoStart) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to act as nobody";
  const fs::path run = dir_ / "shared";
  ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
  fs::create_directory(run);
  ASSERT_EQ(::chmod(run.c_str(), 01777), 0);
  ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
  struct stat here;
  ASSERT_EQ(::stat(".", &here), 0);
  char name[64];
  std::snprintf(name, sizeof name, "%llx-%llx", static_cast<unsigned long long>(here.st_dev),
                static_cast<unsigned long long>(here.st_ino));
  const std::string folder = (run / "tomerack").string(), lock = folder + "/" + name;
  OtherUsersHold other([&] {
    ::umask(0);
    ::mkdir(folder.c_str(), 0777);
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT, 0666);
    return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  });
  ASSERT_TRUE(other.Took());

  host::File hold;
  std::string said, second;
  EXPECT_EQ(HoldAndTryAgain(hold, said, second), host::Failure::None);
  EXPECT_EQ(second, "locked");
  EXPECT_EQ(said, "TomeRack: " + run.string() + ": " + kAlone + ", so no hold is kept there\n");
  const fs::path holds = dir_ / "state" / "tomerack" / "holds";
  EXPECT_EQ(Locks(holds), 1);
  EXPECT_EQ(::access(holds.c_str(), F_OK), 0);
  const std::string removal = ChildReport([&] {
    BecomeOrdinaryUser();
    std::error_code refused;
    fs::remove_all(holds, refused);
    return std::string(refused ? "refused" : "removed");
  });
  EXPECT_EQ(removal, "refused");
  EXPECT_EQ(Locks(holds), 1);
  host::ReleaseHold(hold);
}

}  // namespace
