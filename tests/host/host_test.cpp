// SPDX-License-Identifier: GPL-2.0-or-later
// Runs on Windows too.
// The host interface, on whichever side the build links: DOS's sharing between two
// openings, the reads and writes, the directories and the host's shell.
#include "host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each test in a fresh directory of its own, made current.
class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::current_path();
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    dir_ = fs::temp_directory_path() / ("tomerack-host-" + std::to_string(stamp));
    fs::create_directory(dir_);
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(home_);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  static std::string Contents(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  static void Put(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }

  // The names the current directory lists, in order.
  static std::vector<std::string> Listed() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;

 private:
  fs::path home_;
};

using host::Access;
using host::Failure;

TEST_F(HostTest, SharingIsDosSharing) {
  struct Case {
    Access first;
    Access second;
    Failure expected;
  };
  // Readers share with readers and writers with writers; a reader and a writer exclude
  // each other, whichever came first.
  const Case cases[] = {
      {Access::Read, Access::Read, Failure::None},
      {Access::Read, Access::Write, Failure::Locked},
      {Access::Write, Access::Read, Failure::Locked},
      {Access::Write, Access::Write, Failure::None},
  };
  Put("SHARED.ODF", "x");
  for (const Case& c : cases) {
    host::File first;
    host::File second;
    ASSERT_EQ(host::OpenShared("SHARED.ODF", c.first, first), Failure::None);
    EXPECT_EQ(host::OpenShared("SHARED.ODF", c.second, second), c.expected)
        << static_cast<int>(c.first) << " then " << static_cast<int>(c.second);
    host::Close(second);
    host::Close(first);
    EXPECT_FALSE(first.IsOpen());
  }
  // Once the first opening is closed, the other kind gets in.
  host::File again;
  EXPECT_EQ(host::OpenShared("SHARED.ODF", Access::Write, again), Failure::None);
  host::Close(again);
}

TEST_F(HostTest, OpeningsOfWhatIsNoFile) {
  host::File file;
  EXPECT_EQ(host::OpenShared("MISSING.ODF", Access::Read, file), Failure::Missing);
  EXPECT_FALSE(file.IsOpen());
  fs::create_directory("FOLDER");
  EXPECT_NE(host::OpenShared("FOLDER", Access::Read, file), Failure::None);
  EXPECT_NE(host::OpenEmptied("FOLDER", file), Failure::None);
  EXPECT_FALSE(file.IsOpen());
}

TEST_F(HostTest, ReadsStopAtTheEndAndWritesLandAtTheirOffset) {
  Put("DATA.ODF", "abcdef");
  host::File file;
  ASSERT_EQ(host::OpenShared("DATA.ODF", Access::Write, file), Failure::None);
  const uint8_t bytes[] = {'X', 'Y'};
  EXPECT_EQ(host::WriteAt(file, 8, bytes, sizeof bytes), Failure::None);
  host::Close(file);
  EXPECT_EQ(Contents("DATA.ODF"), std::string("abcdef\0\0XY", 10));

  ASSERT_EQ(host::OpenShared("DATA.ODF", Access::Read, file), Failure::None);
  uint8_t out[8] = {};
  size_t got = 0;
  EXPECT_EQ(host::ReadAt(file, 4, out, sizeof out, got), Failure::None);
  EXPECT_EQ(got, 6u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), got), std::string("ef\0\0XY", 6));
  EXPECT_EQ(host::ReadAt(file, 100, out, sizeof out, got), Failure::None);
  EXPECT_EQ(got, 0u);
  host::Close(file);
}

TEST_F(HostTest, CreateEmptyKeepsAFileAndOpenEmptiedEmptiesIt) {
  EXPECT_EQ(host::CreateEmpty("NEW.ODF"), Failure::None);
  EXPECT_EQ(Contents("NEW.ODF"), "");
  Put("OLD.ODF", "kept");
  EXPECT_EQ(host::CreateEmpty("OLD.ODF"), Failure::None);
  EXPECT_EQ(Contents("OLD.ODF"), "kept");

  host::File text;
  ASSERT_EQ(host::OpenEmptied("OLD.ODF", text), Failure::None);
  const uint8_t line[] = {'@', 'C', ':', '\r', '\n'};
  EXPECT_EQ(host::Append(text, line, sizeof line), Failure::None);
  EXPECT_EQ(host::Append(text, line, 2), Failure::None);
  host::Close(text);
  EXPECT_EQ(Contents("OLD.ODF"), "@C:\r\n@C");
}

TEST_F(HostTest, ADraftIsWrittenBesideAnOpenFileAndTakesItsName) {
  Put("SHELF.ODF", "old");
  host::File held;
  ASSERT_EQ(host::OpenShared("SHELF.ODF", Access::Write, held), Failure::None);
  std::string draft;
  host::File file;
  ASSERT_EQ(host::CreateDraft("SHELF.ODF", draft, file), Failure::None);
  EXPECT_NE(draft, "SHELF.ODF");
  const uint8_t bytes[] = {'n', 'e', 'w', '!'};
  EXPECT_EQ(host::WriteAt(file, 0, bytes, sizeof bytes), Failure::None);
  EXPECT_EQ(host::SetLength(file, 3), Failure::None);
  EXPECT_EQ(host::Sync(file), Failure::None);
#ifndef _WIN32
  // Killed now, the process would leave nothing behind.
  EXPECT_EQ(Listed(), std::vector<std::string>{"SHELF.ODF"});
#endif
  EXPECT_EQ(host::NameDraft(file, draft), Failure::None);
  EXPECT_EQ(Contents(draft), "new");
  EXPECT_EQ(host::Close(file), Failure::None);
  // Windows gives no open file's name to another.
  host::Close(held);
  EXPECT_EQ(Contents("SHELF.ODF"), "old");
  EXPECT_EQ(host::Rename(draft, "SHELF.ODF"), Failure::None);
  EXPECT_EQ(Contents("SHELF.ODF"), "new");
  EXPECT_EQ(host::KindOf(draft), host::Kind::None);
}

TEST_F(HostTest, DirectoriesInDosForm) {
  fs::create_directories("GAMES/CHESS");
  Put("GAMES/README.TXT", "");
  int drive = -1;
  std::vector<std::string> start;
  ASSERT_TRUE(host::CurrentDirectory(drive, start));
  EXPECT_TRUE(host::DriveExists(drive));
  EXPECT_TRUE(host::SelectDrive(drive));
  EXPECT_FALSE(host::DriveExists(-1));

  ASSERT_TRUE(host::ChangeDirectory("GAMES/CHESS"));
  std::vector<std::string> inside;
  ASSERT_TRUE(host::CurrentDirectory(drive, inside));
  start.insert(start.end(), {"GAMES", "CHESS"});
  EXPECT_EQ(inside, start);
  EXPECT_FALSE(host::ChangeDirectory("NOWHERE"));
  ASSERT_TRUE(host::ChangeDirectory(".."));

  EXPECT_EQ(host::KindOf("CHESS"), host::Kind::Directory);
  EXPECT_EQ(host::KindOf("README.TXT"), host::Kind::File);
  EXPECT_EQ(host::KindOf("NOTHING"), host::Kind::None);
  std::vector<std::string> names;
  ASSERT_TRUE(host::ListDirectory(".", names));
  std::ranges::sort(names);
  EXPECT_EQ(names, (std::vector<std::string>{"CHESS", "README.TXT"}));
  EXPECT_FALSE(host::ListDirectory("NOTHING", names));
}

TEST_F(HostTest, TheShellRunsInTheCurrentDirectoryAndGivesItsStatus) {
  EXPECT_EQ(host::RunCommandLine("exit 3"), 3);
  EXPECT_EQ(host::RunCommandLine("echo done>MARK.TXT"), 0);
  EXPECT_EQ(Contents("MARK.TXT").substr(0, 4), "done");
}

// Reaps until the process has ended, for at most ten seconds.
bool Ends(host::Process& process) {
  for (int tries = 0; tries < 200 && process.IsRunning(); ++tries) {
    host::ReapProcess(process);
    if (process.IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return !process.IsRunning();
}

TEST_F(HostTest, AProgramStartedBesideRunsOnUntilItEndsOrIsStopped) {
  host::Process missing;
  EXPECT_EQ(host::StartProcess({"tomerack-no-such-program"}, missing), Failure::Missing);
  EXPECT_FALSE(missing.IsRunning());
#ifdef _WIN32
  const std::vector<std::string> say{"cmd.exe", "/d", "/s", "/c", "echo said>SAID.TXT"};
#else
  const std::vector<std::string> say{"sh", "-c", "echo said >SAID.TXT"};
#endif
  host::Process quick;
  ASSERT_EQ(host::StartProcess(say, quick), Failure::None);
  EXPECT_TRUE(Ends(quick));
  EXPECT_EQ(Contents("SAID.TXT").substr(0, 4), "said");
#ifndef _WIN32
  // What the program started goes with it: the subshell would write its file.
  host::Process slow;
  ASSERT_EQ(host::StartProcess({"sh", "-c", "(sleep 1; echo late >LATE.TXT) & wait"}, slow),
            Failure::None);
  host::ReapProcess(slow);
  EXPECT_TRUE(slow.IsRunning());
  host::StopProcess(slow);
  EXPECT_TRUE(Ends(slow));
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(host::KindOf("LATE.TXT"), host::Kind::None);
#endif
}

TEST(HostClock, MonotonicAndLocal) {
  const int64_t before = host::Now();
  const int64_t after = host::Now();
  EXPECT_LE(before, after);
  // The local wall clock lies within a day of the universal one.
  const auto utc = std::chrono::duration_cast<std::chrono::microseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  EXPECT_LT(std::abs(host::WallClock() - utc), int64_t{86'400} * 1'000'000);
}

}  // namespace
