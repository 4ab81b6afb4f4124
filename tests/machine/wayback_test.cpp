// SPDX-License-Identifier: GPL-2.0-or-later
// Runs on Windows too.
// The way back from a book to a start directory whatever its name: its DOS form is the
// name where code page 437 writes it and the closest form where it cannot (a short name,
// or the console's stand-ins), cut to record 2; the CD line the launch hands over as the
// return goes to the directory held, and its text still finds the directory where it
// names it whole.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "command/command.h"
#include "command/handover.h"
#include "console/console.h"
#include "dos/dos.h"

namespace {

namespace fs = std::filesystem;

// Where each run of the program began.
std::vector<fs::path> programRuns;

void RecordProgram() {
  programRuns.push_back(fs::current_path());
}

int NoShell(machine::console::Console&, const std::string&) {
  return 0;
}

fs::path Utf8Path(const std::string& utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

class WayBackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    was_ = fs::current_path();
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    base_ = fs::temp_directory_path() / ("tomerack-wayback-" + std::to_string(stamp));
    fs::create_directories(base_);
    programRuns.clear();
  }
  void TearDown() override {
    fs::current_path(was_);
    std::error_code ignored;
    fs::remove_all(base_, ignored);
  }

  fs::path was_, base_;
};

// The six lines of a launch of a book without fields, written in the start directory.
void HandOverFrom(const std::string& form) {
  const std::string drive(1, static_cast<char>('A' + machine::CurrentDrive()));
  machine::LaunchBatch batch("QUIRDEX.BAT");
  batch.WriteLine("@" + drive + ":");
  batch.WriteLine("@CD\\");
  batch.WriteCommand("@");
  batch.WriteLine("@" + drive + ":");
  batch.WriteReturn("@CD\\" + form);
  batch.WriteLine("TOMERACK.EXE");
  batch.Close();
}

TEST_F(WayBackTest, EveryStartDirectoryIsComeBackTo) {
  std::string deep = "long";
  while (deep.size() < 130) deep += "/" + std::string(40, 'd');
  const struct {
    std::string name;  // below the test's directory, UTF-8
    bool exact;        // record 2 is the name as DOS writes it
  } cases[] = {
      {"\xc5\x81ukasz", false},                                             // Łukasz
      {"\xd0\xb4\xd0\xbc\xd0\xb8\xd1\x82\xd1\x80\xd0\xb8\xd0\xb9", false},  // дмитрий
      {"\xe7\x8e\x8b", false},                                              // 王
      {"M\xc3\xbcsik", true},
      {deep, false},
#ifndef _WIN32
      {"end ", true},  // Windows's names end in no blank
#endif
  };
  const machine::command::Hooks hooks{RecordProgram, NoShell};
  // Where the interpreter would say what it cannot find.
  machine::console::Console console;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::current_path(base_);
    const fs::path start = base_ / Utf8Path(c.name);
    fs::create_directories(start);
    fs::current_path(start);
    const machine::DirectoryHold hold;
    ASSERT_TRUE(hold.Held());
    std::string form;
    machine::DirectoryFault fault;
    ASSERT_TRUE(machine::CurrentDirectory(0, form, fault));
    EXPECT_EQ(fault == machine::DirectoryFault::None, c.exact);
    EXPECT_LE(form.size(), machine::kMaxDirectory);
    // The text names it too, unless cut or ending in the blank the interpreter drops.
    if (form.size() < machine::kMaxDirectory && form.back() != ' ') {
      EXPECT_TRUE(machine::DirectoryExists("\\" + form)) << form;
    }
    HandOverFrom(form);
    // Wherever the book's command left off.
    fs::current_path(base_);
    programRuns.clear();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(machine::command::Interpret("QUIRDEX.BAT", hooks, console));
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(said.find("Invalid"), std::string::npos) << said;
    ASSERT_EQ(programRuns.size(), 1u);
    EXPECT_TRUE(fs::equivalent(programRuns.front(), start));
  }
}

}  // namespace
