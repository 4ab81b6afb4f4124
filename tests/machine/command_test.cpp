// SPDX-License-Identifier: GPL-2.0-or-later
#include "command/command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "command/handover.h"
#include "input/bios.h"
#include "input/keyboard.h"
#include "runtime/program.h"
#include "runtime/session.h"
#include "scratch_dir.h"
#include "sim/script.h"

namespace {

namespace fs = std::filesystem;
using machine::command::Hooks;
using machine::command::Interpret;
using machine::command::RunHostCommand;
using machine::command::TakeCommandLine;

// What the recorders saw: the host command lines, and the directory of each program run.
std::vector<std::string> hostLines;
std::vector<fs::path> programRuns;

int RecordHost(machine::console::Console&, const std::string& line) {
  hostLines.push_back(line);
  return 1;
}
void RecordProgram() {
  programRuns.push_back(fs::current_path());
}

constexpr Hooks kRecorders{RecordProgram, RecordHost};
constexpr Hooks kRealShell{RecordProgram, RunHostCommand};

void Stuff(std::string_view keys) {
  for (const char c : keys) machine::AddKey({static_cast<uint8_t>(c), 0});
}

// A host directory as DOS names it, without drive and leading backslash.
std::string DosForm(const fs::path& directory) {
  std::string path = directory.relative_path().string();
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

std::string Reported(std::string_view line) {
  return "command: " + std::string(line) + "\n";
}

// The six lines the launch writes for a book.
std::string LaunchBatch(const std::string& drive, const std::string& directory,
                        const std::string& command, const std::string& homeDir) {
  return "@" + drive + ":\r\n@CD\\" + directory + "\r\n@" + command + "\r\n@C:\r\n@CD" + homeDir +
         "\r\nTOMERACK.EXE\r\n";
}

// Each test runs in a scratch directory, its home, with the recorders and the keyboard
// buffer empty.
class CommandTest : public ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    hostLines.clear();
    programRuns.clear();
    home_ = fs::canonical(dir_);
  }
  void TearDown() override {
    ScratchDirTest::TearDown();
    machine::PowerOn();
  }

  // A directory below the home in DOS's form, without the leading backslash.
  std::string Dos(const std::string& below) const {
    return DosForm(below.empty() ? home_ : home_ / below);
  }
  fs::path Below(const std::string& below) const {
    if (below.empty()) return home_;
    return below == "/" ? fs::path("/") : home_ / below;
  }
  // "<home>" in a text stands for the home in DOS's form.
  std::string WithHome(std::string text) const {
    const std::string mark = "<home>";
    for (size_t at; (at = text.find(mark)) != std::string::npos;)
      text.replace(at, mark.size(), Dos(""));
    return text;
  }
  std::string Interpreted(const std::string& line, const Hooks& hooks = kRecorders) {
    testing::internal::CaptureStdout();
    EXPECT_TRUE(Interpret(line, hooks, session_.TheConsole()));
    return testing::internal::GetCapturedStdout();
  }

  // The test's session, from power-on: its console says the interpreter's lines.
  machine::Session session_;
  fs::path home_;
};

TEST_F(CommandTest, DriveCIsTheOnlyDrive) {
  const struct {
    const char* line;
    const char* said;
  } cases[] = {
      {"C:", ""},
      {"c:", ""},
      {"  @C:  ", ""},
      {"D:", "Invalid drive specification\n"},
      {"a:", "Invalid drive specification\n"},
      // Words about drives never reach the shell, whatever follows the colon.
      {"C::", "Invalid drive specification\n"},
      {"C:;touch x", "Invalid drive specification\n"},
      {"c:x y", "Invalid drive specification\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Interpreted(c.line), Reported(c.line) + c.said);
    EXPECT_EQ(fs::current_path(), home_);
  }
  EXPECT_TRUE(hostLines.empty());
}

TEST_F(CommandTest, ChangeDirectoryForms) {
  fs::create_directories("Games/Chess");
  fs::create_directories("Tools");
  fs::create_directories("Mixed");
  fs::create_directories("MIXED");
  fs::create_directories("M\xc3\xbcsik/Sch\xc3\xb6n");
  PutFileBytes("notes", "not a directory");
  const struct {
    const char* start;
    const char* line;
    const char* cwd;  // below the home, or "/" for the host's root
    const char* said;
  } cases[] = {
      {"", "CD\\<home>\\Games\\Chess", "Games/Chess", ""},
      {"", "CD /<home>/Tools", "Tools", ""},
      {"", "CD\\\\<home>", "", ""},
      {"", "CD Games\\Chess", "Games/Chess", ""},
      {"", "chdir Tools", "Tools", ""},
      {"", "cd gAMES\\cHESS", "Games/Chess", ""},
      {"", "CD mixed", "MIXED", ""},
      {"Games/Chess", "CD..", "Games", ""},
      {"Games/Chess", "CD ..\\..\\Tools", "Tools", ""},
      {"Games", "CD\\", "/", ""},
      {"Games", "CD", "Games", "C:\\<home>\\Games\n"},
      {"Games", "CD Nowhere", "Games", "Invalid directory\n"},
      {"", "CD Games\\Nowhere", "", "Invalid directory\n"},
      {"", "CD notes", "", "Invalid directory\n"},
      // Names are code page 437 bytes; the host's are UTF-8.
      {"", "CD M\x81sik\\SCH\x94N", "M\xc3\xbcsik/Sch\xc3\xb6n", ""},
      {"", "CD M\xc3\xbcsik", "", "Invalid directory\n"},
      // Whatever cannot go on a name ends CD's, so a CD line never reaches the shell.
      {"", "CD;touch x", "", "Invalid directory\n"},
      {"", "cd\"\"", "", "Invalid directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    fs::current_path(home_ / c.start);
    const std::string said = Interpreted(WithHome(c.line));
    EXPECT_EQ(said.substr(said.find('\n') + 1), WithHome(c.said));
    EXPECT_EQ(fs::current_path(), Below(c.cwd));
  }
  EXPECT_TRUE(hostLines.empty());
}

// A name written as close as code page 437 comes finds the one directory it stands for, in
// any case; a close form that two names share finds neither.
TEST_F(CommandTest, CloseFormFindsTheOneNameItStandsFor) {
  fs::create_directories("\xc5\x81ukasz/\xc3\x89t\xc3\xa9");  // Łukasz/Été
  fs::create_directories("\xd0\xb4\xd0\xb0");                 // да
  fs::create_directories("\xd0\xbd\xd0\xb5");                 // не
  fs::create_directories("\xe7\x8e\x8b");                     // 王
  const struct {
    const char* line;
    const char* cwd;
    const char* said;
  } cases[] = {
      {"CD Lukasz", "\xc5\x81ukasz", ""},
      {"CD LUKASZ\\\x90t\x82", "\xc5\x81ukasz/\xc3\x89t\xc3\xa9", ""},
      {"CD ?", "\xe7\x8e\x8b", ""},
      {"CD ??", "", "Invalid directory\n"},
      {"CD Lukas", "", "Invalid directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    fs::current_path(home_);
    const std::string said = Interpreted(c.line);
    EXPECT_EQ(said.substr(said.find('\n') + 1), c.said);
    EXPECT_EQ(fs::current_path(), Below(c.cwd));
  }
}

TEST_F(CommandTest, BatchLinesAreShownUnlessMarkedWithAt) {
  PutFileBytes("SHOW.BAT", "@CD\r\nCD\r\n  @C:\r\nC:\n\r\n");
  const std::string cd = WithHome("C:\\<home>\n");
  EXPECT_EQ(Interpreted("SHOW.BAT"), Reported("SHOW.BAT") + Reported("@CD") + cd + Reported("CD") +
                                         "CD\n" + cd + Reported("  @C:") + Reported("C:") + "C:\n" +
                                         Reported(""));
}

TEST_F(CommandTest, ReportIsOneLineOfPrintableText) {
  EXPECT_EQ(Interpreted("@x\x01\ty\xff"), "command: @x<1><9>y<255>\n");
  EXPECT_EQ(hostLines, std::vector<std::string>{"x\x01\ty\xff"});
}

TEST_F(CommandTest, HostCommandsRunInTheCurrentDirectoryWhateverTheirStatus) {
  fs::create_directory("sub");
  PutFileBytes("RUN.BAT", "@CD sub\r\n@exit 3\r\n@no-such-command-anywhere\r\n@touch marker\r\n");
  // Each failure is held on the console until a key; a wait ends with the command.
  sim::LoadScript(sim::ParseScript("wait 30\nkey x\nwait 30\nkey x\n"));
  Interpreted("RUN.BAT", kRealShell);
  EXPECT_TRUE(fs::exists(home_ / "sub" / "marker"));
}

TEST_F(CommandTest, TomeRackRunsTheProgram) {
  const struct {
    const char* line;
    size_t runs;
  } cases[] = {
      {"TOMERACK", 1},      {"tomerack.exe", 1}, {"TomeRack.Exe", 1},
      {"@TOMERACK.EXE", 1}, {"TOMERACKS", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    programRuns.clear();
    hostLines.clear();
    Interpreted(c.line);
    EXPECT_EQ(programRuns.size(), c.runs);
    EXPECT_EQ(hostLines.size(), 1 - c.runs);
  }
}

TEST_F(CommandTest, BatchFilesAreFoundWithoutRegardToCase) {
  PutFileBytes("quirdex.bat", "@in quirdex\r\n");
  PutFileBytes("Other.Bat", "@in other\r\n");
  const struct {
    const char* line;
    const char* ran;
  } cases[] = {
      {"QUIRDEX.BAT", "in quirdex"},
      {"other.BAT", "in other"},
      {"MISSING.BAT", "MISSING.BAT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    hostLines.clear();
    Interpreted(c.line);
    EXPECT_EQ(hostLines, std::vector<std::string>{c.ran});
  }
}

TEST_F(CommandTest, LaunchBatchRunsTheBookAndComesBack) {
  fs::create_directories("Games/Chess");
  PutFileBytes("QUIRDEX.BAT", LaunchBatch("C", Dos("Games/Chess"), "touch marker",
                                          std::string("\\").append(Dos(""))));
  const std::string said = Interpreted("QUIRDEX.BAT", kRealShell);
  EXPECT_TRUE(fs::exists(home_ / "Games" / "Chess" / "marker"));
  EXPECT_EQ(programRuns, std::vector<fs::path>{home_});
  EXPECT_NE(said.find(Reported("TOMERACK.EXE") + "TOMERACK.EXE\n"), std::string::npos);
  EXPECT_EQ(said.find("Invalid"), std::string::npos);
}

// The lines a launch writes for a book's command, handed over as it hands them.
void HandOver(const std::string& command, const std::string& homeDir) {
  machine::LaunchBatch batch("QUIRDEX.BAT");
  batch.WriteLine("@C:");
  batch.WriteLine("@CD" + homeDir);
  batch.WriteCommand("@" + command);
  batch.WriteLine("@C:");
  batch.WriteLine("@CD" + homeDir);
  batch.WriteLine("TOMERACK.EXE");
  batch.Close();
}

TEST_F(CommandTest, HandedOverBatchRunsAsWrittenWhateverHoldsItsNameNow) {
  HandOver("echo book", std::string("\\").append(Dos("")));
  // Another user's rename over the name, between the launch and the interpreter.
  PutFileBytes("QUIRDEX.BAT", "@echo intruder\r\n");
  Interpreted("QUIRDEX.BAT");
  EXPECT_EQ(hostLines, std::vector<std::string>{"echo book"});
  EXPECT_EQ(programRuns, std::vector<fs::path>{home_});
  // Handed over once: started again, or by the user, a batch file is read as DOS reads it.
  hostLines.clear();
  Interpreted("quirdex.bat");
  EXPECT_EQ(hostLines, std::vector<std::string>{"echo intruder"});
}

TEST_F(CommandTest, BooksCommandGoesToTheShellWhole) {
  for (const std::string command :
       {"cd src && make", "CD build; ls", "tomerack --version", "c: && dir", " CD\\x", "x.bat"}) {
    SCOPED_TRACE(command);
    hostLines.clear();
    HandOver(command, std::string("\\").append(Dos("")));
    Interpreted("QUIRDEX.BAT");
    EXPECT_EQ(hostLines, std::vector<std::string>{command});
  }
  fs::create_directory("sub");
  HandOver("cd sub && pwd > ../seen", std::string("\\").append(Dos("")));
  Interpreted("QUIRDEX.BAT", kRealShell);
  EXPECT_EQ(FileBytes("seen"), (home_ / "sub").string() + "\n");
}

TEST_F(CommandTest, UnconfiguredBookComesBackWithoutRunningAnything) {
  PutFileBytes("QUIRDEX.BAT", LaunchBatch("", "", "", std::string("\\").append(Dos(""))));
  const std::string said = Interpreted("QUIRDEX.BAT");
  EXPECT_TRUE(hostLines.empty());
  EXPECT_EQ(programRuns, std::vector<fs::path>{home_});
  EXPECT_EQ(said.find("Invalid"), std::string::npos);
}

TEST_F(CommandTest, BatchStartedFromBatchReturnsToIt) {
  PutFileBytes("A.BAT", "@B.BAT\r\n@after\r\n");
  PutFileBytes("B.BAT", "@inside\r\n");
  Interpreted("A.BAT");
  EXPECT_EQ(hostLines, (std::vector<std::string>{"inside", "after"}));
}

TEST_F(CommandTest, BatchStartingItselfComesToAnEnd) {
  PutFileBytes("LOOP.BAT", "@once\r\n@LOOP.BAT\r\n@back\r\n");
  const std::string said = Interpreted("LOOP.BAT");
  const auto once = std::count(hostLines.begin(), hostLines.end(), "once");
  EXPECT_GT(once, 1);
  EXPECT_EQ(std::count(hostLines.begin(), hostLines.end(), "back"), once);
  EXPECT_NE(said.find("LOOP.BAT not started"), std::string::npos);
}

void StuffNextBatch() {
  Stuff("NEXT.BAT\r");
}

TEST_F(CommandTest, NextCommandLineWaitsUntilTheBatchEnds) {
  PutFileBytes("GO.BAT", "TOMERACK\r\n@after\r\n");
  PutFileBytes("NEXT.BAT", "@next\r\n");
  Interpreted("GO.BAT", {StuffNextBatch, RecordHost});
  EXPECT_EQ(hostLines, std::vector<std::string>{"after"});
  std::string line;
  EXPECT_TRUE(TakeCommandLine(line));
  EXPECT_EQ(line, "NEXT.BAT");
}

TEST_F(CommandTest, CommandLineTakenFromTheBufferAsKeystuffLeavesIt) {
  const std::string keys = "QUIRDEX.BAT\r";
  machine::Poke(machine::kKeyboardHead, 30);
  machine::Poke(machine::kKeyboardTail, 54);
  for (size_t i = 0; i < keys.size(); ++i) {
    machine::Poke(static_cast<uint32_t>(0x041E + 2 * i), static_cast<uint8_t>(keys[i]));
  }
  std::string line;
  ASSERT_TRUE(TakeCommandLine(line));
  EXPECT_EQ(line, "QUIRDEX.BAT");
  EXPECT_FALSE(machine::KeyWaiting());
  EXPECT_FALSE(TakeCommandLine(line));
}

TEST_F(CommandTest, KeysWithoutCarriageReturnAreNoCommandLine) {
  Stuff("A");
  machine::AddKey({0, 0x48});
  Stuff("\rB\rDIR");
  std::string line;
  ASSERT_TRUE(TakeCommandLine(line));
  EXPECT_EQ(line, "A");
  ASSERT_TRUE(TakeCommandLine(line));
  EXPECT_EQ(line, "B");
  EXPECT_FALSE(TakeCommandLine(line));
  EXPECT_FALSE(machine::KeyWaiting());
}

// The program as the launch leaves it: QUIRDEX.BAT written and its name in the buffer.
fs::path bookDirectory;
bool closeWindowAfterLaunch = false;

void LaunchOnFirstRun() {
  RecordProgram();
  if (programRuns.size() > 1) return;
  const std::string homeDir = std::string("\\").append(DosForm(fs::current_path()));
  PutFileBytes("QUIRDEX.BAT", LaunchBatch("C", DosForm(bookDirectory), "touch marker", homeDir));
  Stuff("QUIRDEX.BAT\r");
  if (closeWindowAfterLaunch) machine::Quit();
}

TEST_F(CommandTest, SessionRunsTheLaunchAndEndsWhenNoCommandLineWaits) {
  bookDirectory = home_ / "Games";
  fs::create_directory(bookDirectory);
  closeWindowAfterLaunch = false;
  EXPECT_EQ(session_.Run(LaunchOnFirstRun), 0);
  EXPECT_TRUE(fs::exists(bookDirectory / "marker"));
  EXPECT_EQ(programRuns, (std::vector<fs::path>{home_, home_}));
}

TEST_F(CommandTest, ClosedWindowEndsTheSessionWhateverTheBufferHolds) {
  bookDirectory = home_ / "Games";
  fs::create_directory(bookDirectory);
  closeWindowAfterLaunch = true;
  EXPECT_EQ(session_.Run(LaunchOnFirstRun), 0);
  EXPECT_FALSE(fs::exists(bookDirectory / "marker"));
  EXPECT_EQ(programRuns.size(), 1u);
}

}  // namespace
