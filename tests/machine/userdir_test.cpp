// SPDX-License-Identifier: GPL-2.0-or-later
#include "dos/userdir.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "scratch_dir.h"

namespace {

// Sets or unsets an environment variable for one test and puts it back after.
class Variable {
 public:
  Variable(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~Variable() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(UserShelfDirectory, FollowsTheXdgRules) {
  struct Case {
    const char* config;
    const char* home;
    std::string expected;
  };
  const Case cases[] = {
      {"/cfg", "/home/me", "/cfg/tomerack"},
      {nullptr, "/home/me", "/home/me/.config/tomerack"},
      {"", "/home/me", "/home/me/.config/tomerack"},
      {"relative", "/home/me", "/home/me/.config/tomerack"},
      {nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    const Variable config("XDG_CONFIG_HOME", c.config);
    const Variable home("HOME", c.home);
    EXPECT_EQ(machine::UserShelfDirectory(), c.expected)
        << (c.config ? c.config : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
}

using MakeDirectoriesTest = ScratchDirTest;

// What stands at a path: a directory and its permission bits, or nothing.
std::string Standing(const std::string& path) {
  struct stat standing {};
  if (::stat(path.c_str(), &standing) != 0) return "nothing";
  if (!S_ISDIR(standing.st_mode)) return "a file";
  char bits[8];
  std::snprintf(bits, sizeof bits, "%o", standing.st_mode & 0777);
  return bits;
}

TEST_F(MakeDirectoriesTest, MakesWhatIsMissingForItsOwnerAlone) {
  std::filesystem::create_directory("home");
  std::filesystem::permissions("home", std::filesystem::perms::owner_all |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
  const std::string shelf = (dir_ / "home/.config/tomerack").string();
  std::string reason;
  ASSERT_TRUE(machine::MakeDirectories(shelf, reason)) << reason;
  EXPECT_EQ(Standing("home"), "744") << "a directory that stood is left as it was";
  EXPECT_EQ(Standing("home/.config"), "700");
  EXPECT_EQ(Standing("home/.config/tomerack"), "700");
  EXPECT_TRUE(machine::MakeDirectories(shelf + "/", reason)) << "a second start: " << reason;
}

TEST_F(MakeDirectoriesTest, RefusesWhatStandsInTheWayWithTheReason) {
  struct Case {
    const char* file;  // made before the call, where a directory should be
    const char* path;
    const char* reason;
  };
  const Case cases[] = {
      {"config", "config/tomerack", "Not a directory"},
      {"tomerack", "tomerack", "Not a directory"},
  };
  for (const Case& c : cases) {
    PutFileBytes(c.file, "");
    std::string reason;
    EXPECT_FALSE(machine::MakeDirectories((dir_ / c.path).string(), reason)) << c.path;
    EXPECT_EQ(reason, c.reason) << c.path;
    std::filesystem::remove(c.file);
  }
}

TEST_F(MakeDirectoriesTest, RefusesADirectoryItMayNotWriteWithTheReason) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write every directory";
  ::chmod(dir_.c_str(), 0500);
  std::string reason;
  EXPECT_FALSE(machine::MakeDirectories((dir_ / "config/tomerack").string(), reason));
  EXPECT_EQ(reason, "Permission denied");
  ::chmod(dir_.c_str(), 0700);
}

}  // namespace
