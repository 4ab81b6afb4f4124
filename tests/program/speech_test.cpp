// SPDX-License-Identifier: GPL-2.0-or-later
// The runner's --keys and --speak from its command line: a session without them is the
// program as it was before they existed, to the byte; with --speak a stand-in speaker on
// PATH records what would be said.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "session_fixture.h"

namespace {

const std::string kData = std::string(TOMERACK_SOURCE_DIR) + "/tests/program/keys_data/";

// Records its arguments, one call a line; it ignores SIGTERM so that no text is lost.
constexpr char kStandIn[] =
    "#!/bin/sh\n"
    "trap '' TERM\n"
    "printf '%s\\n' \"$*\" >>\"$SPOKEN\"\n";

// Records the start and the end of each text, which takes it two seconds to say.
constexpr char kSlowSpeaker[] =
    "#!/bin/sh\n"
    "printf 'start %s\\n' \"$1\" >>\"$SPOKEN\"\n"
    "sleep 2\n"
    "printf 'end %s\\n' \"$1\" >>\"$SPOKEN\"\n";

class RunnerOptionsTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    PutFileBytes("QUIRDEX.ODF",
                 ShelfImage({{4, "ALPHA"}, {7, "true"}, {12, "GAMMA"}, {20, "GOLF"}}));
    std::filesystem::create_directory("bin");
  }

  void PutProgram(const std::string& name, const std::string& text) {
    PutFileBytes(name, text);
    std::filesystem::permissions(name, std::filesystem::perms::owner_all);
  }

  // Runs the runner with the options on the script; its standard error is kept in stderr.
  int RunSim(const std::string& options, const std::string& script,
             const std::string& environment = "") {
    PutFileBytes("script", script);
    const std::string command = "env SPOKEN=" + (dir_ / "spoken").string() + " " + environment +
                                " " TOMERACK_SIM " " + options + " script >stdout 2>stderr";
    return WEXITSTATUS(std::system(command.c_str()));
  }

  // The speakers run on after the runner: what they record, once it holds the line.
  std::string SpokenOnceItHolds(const std::string& line) {
    for (int tries = 0; tries < 100; ++tries) {
      if (std::filesystem::exists("spoken") &&
          FileBytes("spoken").find(line) != std::string::npos) {
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::filesystem::exists("spoken") ? FileBytes("spoken") : "";
  }

  std::string PathWithStandIn() const {
    return "PATH=" + (dir_ / "bin").string() + ":/usr/bin:/bin";
  }
};

TEST_F(RunnerOptionsTest, WithoutKeysTheShelfAndEditorAreAsBeforeToTheByte) {
  PutFileBytes("script", FileBytes(kData + "untouched.sim"));
  ASSERT_EQ(RunSim("", FileBytes("script")), 0) << FileBytes("stderr");
  EXPECT_EQ(FileBytes("shelf.png"), FileBytes(kData + "shelf.png"));
  EXPECT_EQ(FileBytes("editor.png"), FileBytes(kData + "editor.png"));
  EXPECT_EQ(FileBytes("stdout"), "run starts\nscript over\n");
}

TEST_F(RunnerOptionsTest, TheSpeakerIsToldTheGateTheMonitorTheQuestionsAndTheAnswers) {
  PutProgram("bin/spd-say", kStandIn);
  std::string script = "wait 1\nkey Right\nwait 1\nkey F2\nwait 1\nkey Enter\n";
  script += "wait 2\ntype Zq\nkey Enter\n";
  ASSERT_EQ(RunSim("--speak", script + "wait 2\n", PathWithStandIn()), 0) << FileBytes("stderr");
  const std::string spoken = SpokenOnceItHolds("-C -- DRIVE\n");
  for (const char* line : {"-C -- ALPHA, true\n", "-C -- GAMMA\n", "-C -- Configuration, GAMMA\n",
                           "-C -- NAME\n", "-C -- q\n", "-C -- Zq, DRIVE\n"}) {
    EXPECT_NE(spoken.find(line), std::string::npos) << line << "in:\n" << spoken;
  }
  EXPECT_EQ(FileBytes("stderr"), "");
}

TEST_F(RunnerOptionsTest, TheHelpPageIsToldWhenItOpens) {
  PutProgram("bin/spd-say", kStandIn);
  ASSERT_EQ(RunSim("--speak", "wait 1\nkey F1\nwait 1\n", PathWithStandIn()), 0);
  const std::string spoken = SpokenOnceItHolds("To End\n");
  EXPECT_NE(
      spoken.find("-C -- HELP, Use your mouse to point and shoot., Slect CFG book,then slect"),
      std::string::npos)
      << spoken;
  EXPECT_NE(spoken.find(", Press [ Esc Key ] To End\n"), std::string::npos) << spoken;
}

TEST_F(RunnerOptionsTest, ANewTextCutsTheLastOneShortOfASpeakerNamedInTheEnvironment) {
  PutProgram("slow", kSlowSpeaker);
  const std::string speaker = "TOMERACK_SPEAK=" + (dir_ / "slow").string();
  ASSERT_EQ(RunSim("--speak", "wait 1\nkey Right\nwait 0.5\n", speaker), 0);
  const std::string spoken = SpokenOnceItHolds("end GAMMA\n");
  EXPECT_NE(spoken.find("end GAMMA\n"), std::string::npos) << spoken;
  EXPECT_EQ(spoken.find("end locked"), std::string::npos) << spoken;
}

TEST_F(RunnerOptionsTest, WithoutASpeakerSpeechIsRefusedOnceAndTheProgramGoesOn) {
  ASSERT_EQ(RunSim("--speak", "wait 1\nkey Right\nwait 1\nkey F1\nwait 1\n", "PATH=/nonexistent"),
            0);
  const std::string error = FileBytes("stderr");
  EXPECT_EQ(error,
            "TomeRack: --speak: spd-say is not installed (Debian's speech-dispatcher), so nothing "
            "is said\n");
  EXPECT_EQ(FileBytes("stdout"), "run starts\nscript over\n");
}

}  // namespace
