// SPDX-License-Identifier: GPL-2.0-or-later
// Ctrl+C and Ctrl+Break while a book's command runs: the command ends, TomeRack stays.
#include "win32/interrupt.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "host.h"

namespace {

using host::win32::LeavesToCommand;

TEST(LeavesToCommand, OnlyTheInterruptsWhileACommandRuns) {
  struct Case {
    DWORD event;
    bool commandRuns;
    bool left;
  };
  const Case cases[] = {
      {CTRL_C_EVENT, true, true},         {CTRL_BREAK_EVENT, true, true},
      {CTRL_C_EVENT, false, false},       {CTRL_BREAK_EVENT, false, false},
      {CTRL_CLOSE_EVENT, true, false},    {CTRL_LOGOFF_EVENT, true, false},
      {CTRL_SHUTDOWN_EVENT, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LeavesToCommand(c.event, c.commandRuns), c.left)
        << "event " << c.event << (c.commandRuns ? " while a command runs" : "");
  }
}

// A console of the test's own, which every process started from here shares, so that
// Ctrl+C can be sent to all of them as the keyboard sends it.
class InterruptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreeConsole();
    if (!AllocConsole()) GTEST_SKIP() << "no console to send Ctrl+C in";
    dir_ = std::filesystem::temp_directory_path() /
           ("tomerack-interrupt-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::create_directory(dir_);
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(dir_.parent_path());
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // Sends Ctrl+C once the command has said that it runs.
  static void InterruptWhenStarted() {
    while (!std::filesystem::exists("started")) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The shell goes on to the ping after its echo.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) << "error " << GetLastError();
  }

  std::filesystem::path dir_;
};

// The ping would wait an hour, and the line would then say that it finished; the test's
// process stands for TomeRack's, and it goes on to its end. (Wine cannot send Ctrl+Break
// by GenerateConsoleCtrlEvent: the handler's decision above covers it.)
TEST_F(InterruptTest, CtrlCEndsTheCommandAndNotTomeRack) {
  std::thread sender(InterruptWhenStarted);
  host::RunCommandLine("echo.>started & ping -n 3600 127.0.0.1 >nul & echo.>finished");
  sender.join();
  EXPECT_TRUE(std::filesystem::exists("started"));
  EXPECT_FALSE(std::filesystem::exists("finished"));
}

}  // namespace
