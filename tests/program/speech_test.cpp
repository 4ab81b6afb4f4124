// SPDX-License-Identifier: GPL-2.0-or-later
// The runner's --keys and --speak from its command line: a session without them is the
// program as it was before they existed, to the byte; with --speak a stand-in speaker on
// PATH records what would be said.
#include <gtest/gtest.h>
#include <sys/stat.h>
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

// Records each argument in brackets, one call a line, written whole.
constexpr char kArgumentsStandIn[] =
    "#!/bin/sh\n"
    "trap '' TERM\n"
    "line=$(printf '[%s]' \"$@\")\n"
    "printf '%s\\n' \"$line\" >>\"$SPOKEN\"\n";

// Says its text with the real espeak-ng into nothing, recording what espeak-ng said on
// standard error and how it ended.
constexpr char kEspeak[] =
    "#!/bin/sh\n"
    "espeak-ng --stdout \"$@\" >/dev/null 2>>\"$SPOKEN\"\n"
    "echo \"status $? of [$1]\" >>\"$SPOKEN\"\n";

// Books whose names begin as options do: what reaches the speaker is its text all the
// same, for spd-say, a speaker named in the environment and espeak-ng itself. The
// highlight moves to the book, so that its name begins the text.
TEST_F(RunnerOptionsTest, ANameThatBeginsAsAnOptionIsNoOption) {
  const bool espeak = std::system("command -v espeak-ng >/dev/null") == 0;
  PutProgram("bin/spd-say", kArgumentsStandIn);
  const std::string speaker = "TOMERACK_SPEAK=" + (dir_ / "speaker").string();
  for (const std::string name : {"--help", "-w../x", "-"}) {
    SCOPED_TRACE(name);
    PutFileBytes("QUIRDEX.ODF", ShelfImage({{4, "ALPHA"}, {7, "true"}, {12, name}, {15, "x"}}));
    const std::string text = " " + name + ", x";
    for (const std::string& environment : {PathWithStandIn(), speaker}) {
      PutProgram("speaker", kArgumentsStandIn);
      std::filesystem::remove("spoken");
      ASSERT_EQ(RunSim("--speak", "wait 1\nkey Right\nwait 1\n", environment), 0);
      const std::string said = (environment == speaker ? "[" : "[-C][--][") + text + "]\n";
      EXPECT_NE(SpokenOnceItHolds(said).find(said), std::string::npos) << FileBytes("spoken");
    }
    if (!espeak) continue;
    PutProgram("speaker", kEspeak);
    std::filesystem::remove("spoken");
    ASSERT_EQ(RunSim("--speak", "wait 1\nkey Right\nwait 1\n", speaker), 0);
    const std::string said = "status 0 of [" + text + "]\n";
    const std::string spoken = SpokenOnceItHolds(said);
    EXPECT_NE(spoken.find(said), std::string::npos) << spoken;
    EXPECT_EQ(spoken.find("unrecognized"), std::string::npos) << spoken;
  }
  if (!espeak) GTEST_SKIP() << "espeak-ng is not installed";
}

// A shelf whose books are refused (here: anyone may write its directory) shows its
// books' names, but the speaker hears the books' numbers alone.
TEST_F(RunnerOptionsTest, NamesFromAShelfWhoseBooksAreRefusedAreNotSaid) {
  PutProgram("bin/spd-say", kStandIn);
  ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
  ASSERT_EQ(RunSim("--speak", "wait 1\nkey Right\nwait 1\n", PathWithStandIn()), 0)
      << FileBytes("stderr");
  // Each text has a speaker of its own, and they may write in either order.
  SpokenOnceItHolds("-C -- Book 1\n");
  const std::string spoken = SpokenOnceItHolds("-C -- Book 3\n");
  // No code is set: the gate opens unspoken, and the first text is the first book's.
  EXPECT_NE(spoken.find("-C -- Book 1\n"), std::string::npos) << spoken;
  EXPECT_NE(spoken.find("-C -- Book 3\n"), std::string::npos) << spoken;
  for (const char* name : {"ALPHA", "GAMMA", "true"}) {
    EXPECT_EQ(spoken.find(name), std::string::npos) << name << " in:\n" << spoken;
  }
}

}  // namespace
