// SPDX-License-Identifier: GPL-2.0-or-later
// Ctrl+C and Ctrl+Break while a book's command runs end the command, and at any time
// never TomeRack.
#include "win32/interrupt.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "host.h"

namespace {

using host::win32::EventOwner;
using host::win32::OwnerOf;

TEST(OwnerOf, TheInterruptsAreTheCommandsOrNobodysAndTheRestWindowss) {
  struct Case {
    DWORD event;
    bool commandRuns;
    EventOwner owner;
  };
  const Case cases[] = {
      {CTRL_C_EVENT, true, EventOwner::Command},
      {CTRL_BREAK_EVENT, true, EventOwner::Command},
      {CTRL_C_EVENT, false, EventOwner::Nobody},
      {CTRL_BREAK_EVENT, false, EventOwner::Nobody},
      {CTRL_CLOSE_EVENT, true, EventOwner::Windows},
      {CTRL_CLOSE_EVENT, false, EventOwner::Windows},
      {CTRL_LOGOFF_EVENT, true, EventOwner::Windows},
      {CTRL_SHUTDOWN_EVENT, false, EventOwner::Windows},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OwnerOf(c.event, c.commandRuns), c.owner)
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
    // As TomeRack does at its start.
    host::win32::TakeInterrupts();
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

// Between commands, as at the console's "Press a key", the interrupt ends nothing: the
// handler runs on a thread of Windows's, and the default one would end the process there.
TEST_F(InterruptTest, CtrlCWithNoCommandEndsNothing) {
  host::RunCommandLine("echo.>started");
  ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) << "error " << GetLastError();
  std::this_thread::sleep_for(std::chrono::seconds(2));
  EXPECT_EQ(host::RunCommandLine("echo.>after"), 0);
  EXPECT_TRUE(std::filesystem::exists("after"));
}

}  // namespace
