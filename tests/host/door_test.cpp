// SPDX-License-Identifier: GPL-2.0-or-later
// The hold's door: a second start for a held directory knocks with its activation token,
// and the holder that answers knocks hears it; no other user is heard, nor anything that
// is no token, and no door stays open beyond its hold.
#include <signal.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "host.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;

std::mutex heardLock;
std::vector<std::string> heard;

void Hear(const std::string& token) {
  const std::lock_guard<std::mutex> hold(heardLock);
  heard.push_back(token);
}

std::vector<std::string> Heard() {
  const std::lock_guard<std::mutex> hold(heardLock);
  return heard;
}

// Hears the knock, and declines it where its token asks for that.
void HearAndDecline(const std::string& token) {
  Hear(token);
  if (token == "decline") host::DeclineKnock();
}

// The holds are kept in a runtime folder of the test's own.
class DoorTest : public ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr) savedRuntime_ = runtime;
    hadRuntime_ = runtime != nullptr;
    fs::create_directory(dir_ / "run");
    fs::permissions(dir_ / "run", fs::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", (dir_ / "run").c_str(), 1);
    heard.clear();
    host::AnswerKnocks(Hear);
  }
  void TearDown() override {
    host::AnswerKnocks(nullptr);
    if (hadRuntime_) {
      ::setenv("XDG_RUNTIME_DIR", savedRuntime_.c_str(), 1);
    } else {
      ::unsetenv("XDG_RUNTIME_DIR");
    }
    ScratchDirTest::TearDown();
  }

  fs::path Folder() const { return dir_ / "run" / "tomerack"; }

 private:
  std::string savedRuntime_;
  bool hadRuntime_ = false;
};

TEST_F(DoorTest, KnocksBringTheirTokensToTheHolder) {
  host::File hold;
  ASSERT_EQ(host::HoldDirectory(hold), host::Failure::None);
  const std::vector<std::string> tokens = {"", "4d0e990734e0f4cae148738281818f6f",
                                           "sway/launcher_12-3.4:_TIME5678"};
  for (const std::string& token : tokens) EXPECT_TRUE(host::KnockAtHolder(token)) << token;
  EXPECT_EQ(Heard(), tokens);
  host::ReleaseHold(hold);
}

// The reply tells the knocker whether the answer did what the knock asked (the window
// came forward); a declined knock leaves the next one as it comes.
TEST_F(DoorTest, TheReplySaysWhetherTheAnswerDeclined) {
  host::AnswerKnocks(HearAndDecline);
  host::File hold;
  ASSERT_EQ(host::HoldDirectory(hold), host::Failure::None);
  const std::pair<std::string, bool> knocks[] = {
      {"come", true}, {"decline", false}, {"again", true}};
  for (const auto& [token, followed] : knocks) {
    bool told = !followed;
    EXPECT_TRUE(host::KnockAtHolder(token, &told)) << token;
    EXPECT_EQ(told, followed) << token;
  }
  EXPECT_EQ(Heard(), (std::vector<std::string>{"come", "decline", "again"}));
  host::ReleaseHold(hold);
}

// A folder so deep that the door's path would not fit a socket's address.
TEST_F(DoorTest, ADeepFolderStillHasADoorForItsUserAlone) {
  const fs::path deep = dir_ / "run" / std::string(100, 'd');
  fs::create_directory(deep);
  fs::permissions(deep, fs::perms::owner_all);
  ::setenv("XDG_RUNTIME_DIR", deep.c_str(), 1);
  host::File hold;
  ASSERT_EQ(host::HoldDirectory(hold), host::Failure::None);
  std::vector<fs::path> doors;
  for (const auto& entry : fs::directory_iterator(deep / "tomerack")) {
    if (entry.path().extension() == ".door") doors.push_back(entry.path());
  }
  ASSERT_EQ(doors.size(), 1u);
  EXPECT_GT(doors[0].string().size(), sizeof(sockaddr_un::sun_path));
  EXPECT_EQ(fs::status(doors[0]).permissions() & fs::perms::mask,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(host::KnockAtHolder("token"));
  EXPECT_EQ(Heard(), std::vector<std::string>{"token"});
  host::ReleaseHold(hold);
  EXPECT_FALSE(fs::exists(doors[0])) << "the door goes with its hold";
}

TEST_F(DoorTest, WhatIsNoTokenIsNotAnswered) {
  host::File hold;
  ASSERT_EQ(host::HoldDirectory(hold), host::Failure::None);
  const std::string notTokens[] = {"two words", "line\n",   std::string("nul\0after", 9),
                                   "del\x7f",   "\xC3\xA9", std::string(1025, 'a')};
  for (const std::string& bytes : notTokens) EXPECT_FALSE(host::KnockAtHolder(bytes)) << bytes;
  EXPECT_TRUE(Heard().empty());
  EXPECT_TRUE(host::KnockAtHolder(std::string(1024, 'a')));
  host::ReleaseHold(hold);
}

TEST_F(DoorTest, NoDoorWithoutAHoldThatAnswers) {
  EXPECT_FALSE(host::KnockAtHolder("token"));
  host::File hold;
  ASSERT_EQ(host::HoldDirectory(hold), host::Failure::None);
  host::ReleaseHold(hold);
  EXPECT_FALSE(host::KnockAtHolder("token"));
  EXPECT_TRUE(fs::is_empty(Folder())) << "neither the lock file nor the door is left";
  // A holder that does not answer, as the headless runner, opens no door.
  host::AnswerKnocks(nullptr);
  ASSERT_EQ(host::HoldDirectory(hold), host::Failure::None);
  EXPECT_FALSE(host::KnockAtHolder("token"));
  host::ReleaseHold(hold);
  EXPECT_TRUE(Heard().empty());
}

TEST_F(DoorTest, TheDoorOfAKilledHolderIsReplaced) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t killed = ::fork();
  if (killed == 0) {
    host::File hold;
    const char byte = host::HoldDirectory(hold) == host::Failure::None ? 'y' : 'n';
    if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
    ::pause();
    ::_exit(0);
  }
  char held = 0;
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  EXPECT_EQ(held, 'y');
  ::kill(killed, SIGKILL);
  ::waitpid(killed, nullptr, 0);
  EXPECT_FALSE(host::KnockAtHolder("token")) << "a dead holder's door answers nobody";
  host::File hold;
  ASSERT_EQ(host::HoldDirectory(hold), host::Failure::None);
  EXPECT_TRUE(host::KnockAtHolder("token"));
  EXPECT_EQ(Heard(), std::vector<std::string>{"token"});
  host::ReleaseHold(hold);
  ::close(ready[0]);
  ::close(ready[1]);
}

// The folder keeps other users from the door; were it opened to them, the holder would
// still hear none of them, and they would believe no answer.
TEST_F(DoorTest, AnotherUsersKnockIsNotAnswered) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to knock as nobody";
  host::File hold;
  ASSERT_EQ(host::HoldDirectory(hold), host::Failure::None);
  for (const fs::path& open : {dir_, dir_ / "run", Folder()})
    ASSERT_EQ(::chmod(open.c_str(), 0755), 0);
  for (const auto& entry : fs::directory_iterator(Folder())) {
    ASSERT_EQ(::chmod(entry.path().c_str(), 0666), 0);
  }
  const std::string report = ChildReport([] {
    BecomeOrdinaryUser();
    return std::string(host::KnockAtHolder("token") ? "answered" : "unanswered");
  });
  EXPECT_EQ(report, "unanswered");
  EXPECT_TRUE(Heard().empty());
  host::ReleaseHold(hold);
}

}  // namespace
