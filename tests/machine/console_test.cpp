// SPDX-License-Identifier: GPL-2.0-or-later
// The console: a book's command on a pseudo-terminal shown in the text mode, its keys,
// its output and its failures, in the headless runner.
#include "console/console.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "click_targets.h"
#include "command/command.h"
#include "console/terminal.h"
#include "runtime/session.h"
#include "session_fixture.h"
#include "video/screen.h"

namespace {

const std::string kBook1AfterStart = std::string("wait 1\n") + kBook1;

// A dump of the text mode: two bytes a cell, character then attribute.
struct TextDump {
  std::string bytes;

  uint8_t Character(int row, int column) const {
    return static_cast<uint8_t>(bytes.at(((row - 1) * 80 + column - 1) * 2));
  }
  uint8_t Attribute(int row, int column) const {
    return static_cast<uint8_t>(bytes.at(((row - 1) * 80 + column - 1) * 2 + 1));
  }
  // The characters of a row, blanks at its end left out.
  std::string Row(int row) const {
    std::string text;
    for (int column = 1; column <= 80; ++column) text += static_cast<char>(Character(row, column));
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  bool Shows(const std::string& line) const {
    for (int row = 1; row <= 25; ++row) {
      if (Row(row) == line) return true;
    }
    return false;
  }
};

class ConsoleTest : public SessionTest {
 protected:
  // Book 1 runs the command (code page 437) in the test's directory or below it.
  void Book(const std::string& command, const std::string& below = "") {
    std::string dir = dir_.string().substr(1);
    std::replace(dir.begin(), dir.end(), '/', '\\');
    PutFileBytes("QUIRDEX.ODF", ShelfImage({{5, "C"}, {6, dir + below}, {7, command}}));
  }
  TextDump Dump(const std::string& name) { return {FileBytes(name)}; }
  static size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

TEST_F(ConsoleTest, CommandsTerminalIsAPseudoTerminalOfTheTextModesSize) {
  Book("tty > seen; echo \"$TERM\" >> seen; stty size >> seen");
  ASSERT_EQ(Run(kBook1AfterStart + "wait 10\n"), 0);
  const std::string seen = FileBytes("seen");
  EXPECT_EQ(seen.rfind("/dev/pts/", 0), 0u) << seen;
  // The console's own type where its entry is installed (tested below), else xterm's.
  EXPECT_TRUE(seen.find("\nxterm\n25 80\n") != std::string::npos ||
              seen.find("\ntomerack\n25 80\n") != std::string::npos)
      << seen;
}

TEST_F(ConsoleTest, TheTerminalDoesWhatItsTerminalTypeSays) {
  // The entry's strings, from the command's own terminfo, as a program would send them.
  PutFileBytes("caps.sh",
               "tput colors > colors; tput kmous > mouse; tput dim; printf d; tput sgr0; "
               "tput invis; printf i; tput sgr0; printf r; tput rep 120 4; tput bold; printf b; "
               "tput sgr0; read w\n");
  Book("sh caps.sh");
  ASSERT_EQ(Run(std::string(kBook1) + "wait 1\ndump shown\nkey Enter\nwait 10\n"), 0);
  EXPECT_EQ(FileBytes("colors"), "8\n");
  EXPECT_EQ(FileBytes("mouse"), "\x1b[<");  // SGR reports, as the console gives them
  const TextDump shown = Dump("shown");
  EXPECT_EQ(shown.Row(1), "dirxxxxb");
  EXPECT_EQ(shown.Attribute(1, 1), 0x08);  // dim: dark grey
  EXPECT_EQ(shown.Attribute(1, 2), 0x00);  // invisible
  EXPECT_EQ(shown.Attribute(1, 8), 0x0F);  // bold: bright white
}

// The terminfo search the command inherits, for the while of a test.
class TerminfoDirs {
 public:
  explicit TerminfoDirs(const std::string& dirs) {
    if (const char* value = std::getenv(kName)) before_ = value;
    ::setenv(kName, dirs.c_str(), 1);
  }
  ~TerminfoDirs() {
    if (before_) {
      ::setenv(kName, before_->c_str(), 1);
    } else {
      ::unsetenv(kName);
    }
  }
  TerminfoDirs(const TerminfoDirs&) = delete;
  TerminfoDirs& operator=(const TerminfoDirs&) = delete;

 private:
  static constexpr const char* kName = "TERMINFO_DIRS";
  std::optional<std::string> before_;
};

TEST_F(ConsoleTest, TheConsolesOwnTerminalTypeClaimsNoMarginsWhereItIsInstalled) {
  std::filesystem::create_directory(dir_ / "no-terminfo");
  const struct {
    std::string dirs;
    std::string type, margins;
  } kCases[] = {
      {TOMERACK_TERMINFO, "tomerack\n", ""},
      // Not installed: xterm's, margins and all.
      {(dir_ / "no-terminfo").string(), "xterm\n", "\x1b[?69h\x1b[2;9s"},
  };
  for (const auto& c : kCases) {
    const TerminfoDirs dirs(c.dirs);
    Book(
        "echo \"$TERM\" > type; tput smglr 1 8 > margins; tput setaf 1 > red; tput colors > "
        "colors");
    ASSERT_EQ(Run(kBook1AfterStart + "wait 10\n"), 0);
    EXPECT_EQ(FileBytes("type"), c.type) << c.dirs;
    EXPECT_EQ(FileBytes("margins"), c.margins) << c.dirs;
    EXPECT_EQ(FileBytes("red"), "\x1b[31m") << c.dirs;
    EXPECT_EQ(FileBytes("colors"), "8\n") << c.dirs;
  }
}

TEST_F(ConsoleTest, HostileOutputShowsAlikeHoweverItIsWrittenAndTheShelfComesBack) {
  // The crash of libvterm's behind an escape's intermediate, in its three forms, the
  // repeat before any character, a 30-digit number; then text to show the terminal lives.
  PutFileBytes("stream",
               "\x1b[b\x1b)[::::;::::;::::;:3m\r\n\x1b([::::;::::;::::;:3m\r\n"
               "\x1b [::::;::::;::::;:3m\r\nab\x1b[3b\r\n\x1b[" +
                   std::string(30, '9') + "Dstill here\r\n");
  std::vector<std::string> dumps;
  for (const char* writer :
       {"cat stream", "dd if=stream bs=1 status=none", "dd if=stream bs=3 status=none"}) {
    SCOPED_TRACE(writer);
    Book(std::string(writer) + "; read wait");
    ASSERT_EQ(Run(kBook1AfterStart + "wait 1\ndump shown\nkey Enter\nwait 10\n"), 0);
    EXPECT_EQ(Count(output_, "run starts"), 2u) << output_;
    dumps.push_back(FileBytes("shown"));
  }
  EXPECT_EQ(TextDump{dumps[0]}.Row(4), "abbbb");
  EXPECT_EQ(TextDump{dumps[0]}.Row(5), "still here");
  EXPECT_EQ(dumps[1], dumps[0]);
  EXPECT_EQ(dumps[2], dumps[0]);
}

TEST_F(ConsoleTest, TypedKeysReachTheCommandAsUtf8) {
  Book("read line; printf '%s' \"$line\" > typed");
  ASSERT_EQ(
      Run(kBook1AfterStart + "type h\xc3\xa9llo w\xc3\xb6rld \xe2\x82\xac\nkey Enter\nwait 10\n"),
      0);
  EXPECT_EQ(FileBytes("typed"), "h\xc3\xa9llo w\xc3\xb6rld \xe2\x82\xac");
  EXPECT_EQ(Count(output_, "run starts"), 2u) << output_;
}

TEST_F(ConsoleTest, OutputIsShownInTheCellsWithCodePage437Glyphs) {
  Book(
      "printf 'plain \\303\\244\\303\\266\\303\\274 \\342\\202\\254\\n\\033[1;31mbright "
      "red\\033[0m "
      "\\033[44mon blue\\033[0m\\n'; read wait");
  ASSERT_EQ(Run(kBook1AfterStart + "wait 1\ndump shown\nkey Enter\nwait 10\n"), 0);
  const TextDump shown = Dump("shown");
  // ä, ö and ü are in code page 437; the euro sign is not, and shows as its initial.
  EXPECT_EQ(shown.Row(1), "plain \x84\x94\x81 E");
  EXPECT_EQ(shown.Row(2), "bright red on blue");
  EXPECT_EQ(shown.Attribute(1, 1), 0x07);
  EXPECT_EQ(shown.Attribute(2, 1), 0x0C);
  EXPECT_EQ(shown.Attribute(2, 12), 0x17);
  // The text goes to standard output as well, for the logs.
  EXPECT_NE(output_.find("plain \xc3\xa4\xc3\xb6\xc3\xbc \xe2\x82\xac\nbright red on blue\n"),
            std::string::npos)
      << output_;
}

TEST_F(ConsoleTest, StandardOutputGetsTheTextTheScreenShowedAsLines) {
  // Forty lines scroll fifteen off the top; a full-screen program's second screen, the
  // mouse turned on and a query leave nothing but text behind.
  Book(
      "seq 1 40; printf '\\033[?1049h\\033[2Jfull screen\\033[?1049l'; printf "
      "'\\033[?1000h\\033[6n\\033[31mred\\033[0m\\n'");
  ASSERT_EQ(Run(std::string(kBook1) + "wait 10\n"), 0);
  std::string lines;
  for (int i = 1; i <= 40; ++i) lines += std::to_string(i) + "\n";
  EXPECT_EQ(Count(output_, lines + "red\n"), 1u) << output_;
  EXPECT_EQ(output_.find('\x1b'), std::string::npos) << output_;
}

TEST_F(ConsoleTest, FailureIsHeldWithItsStatusUntilAKey) {
  const struct {
    const char* command;
    const char* status;
  } cases[] = {
      {"echo before; exit 3", "Exit status 3 \xC4 press a key to return"},
      {"no-such-program-anywhere", "Exit status 127 \xC4 press a key to return"},
      {"kill -TERM $$", "Ended by signal 15 \xC4 press a key to return"},
      // What a command leaves unended takes nothing of the console's own line.
      {"printf '\\033]0;unended title'; exit 3", "Exit status 3 \xC4 press a key to return"},
      {"printf '\\033P1$r'; exit 4", "Exit status 4 \xC4 press a key to return"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    Book(c.command);
    ASSERT_EQ(Run(kBook1AfterStart + "wait 10\ndump held\nwait 5\n"), 0);
    EXPECT_TRUE(Dump("held").Shows(c.status));
    // Without a key the batch file does not go on.
    EXPECT_EQ(Count(output_, "run starts"), 1u) << output_;
    EXPECT_NE(output_.find("script over"), std::string::npos) << output_;

    ASSERT_EQ(Run(kBook1AfterStart + "wait 10\nkey x\nwait 1\n" + kStars), 0);
    EXPECT_EQ(Count(output_, "run starts"), 2u) << output_;
    EXPECT_NE(output_.find("session over"), std::string::npos) << output_;
  }
}

// Sequences that crash the packaged emulator unguarded: the command's output is drawn
// and the shelf comes back.
TEST_F(ConsoleTest, HostileSequencesLeaveTheShelfComingBack) {
  const char* kHostile[] = {
      "\\033[;;;;;;;;;;;;;;;;m",
      "\\033[1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1m",
      "\\033[38:2:59:66:97;48:2:36:40:59;58:2:224:175:104;4:3m",
      "\\033[999999999999999999999999999999A",
      "\\033[?1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17h",
      // A scroll by more lines than the screen has.
      "\\033[26T",
  };
  for (const char* hostile : kHostile) {
    SCOPED_TRACE(hostile);
    Book(std::string("printf '") + hostile + "after\\033[0m\\n'");
    ASSERT_EQ(Run(std::string(kBook1) + "wait 10\nwait 1\n" + kStars), 0);
    EXPECT_EQ(Count(output_, "run starts"), 2u) << output_;
    EXPECT_NE(output_.find("session over"), std::string::npos) << output_;
  }
}

TEST_F(ConsoleTest, PicturesAreNamedFromTheStartDirectoryWhileTheBooksDirectoryIsCurrent) {
  std::filesystem::create_directory(dir_ / "sub");
  Book("exit 1", "\\sub");
  ASSERT_EQ(Run(kBook1AfterStart + "wait 10\ndump held\nkey x\nwait 1\n" + kStars), 0);
  EXPECT_TRUE(Dump("held").Shows("Exit status 1 \xC4 press a key to return"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "sub" / "held"));
}

TEST_F(ConsoleTest, MissingProgramsMessageStaysOnTheScreen) {
  Book("no-such-program-anywhere");
  ASSERT_EQ(Run(kBook1AfterStart + "wait 10\ndump held\n"), 0);
  const TextDump held = Dump("held");
  EXPECT_TRUE(held.Shows("sh: 1: no-such-program-anywhere: not found")) << held.Row(1);
}

TEST_F(ConsoleTest, SuccessComesStraightBack) {
  Book("true");
  ASSERT_EQ(Run(kBook1AfterStart + "wait 10\nwait 1\n" + kStars), 0);
  EXPECT_EQ(Count(output_, "run starts"), 2u) << output_;
  EXPECT_EQ(output_.find("Exit status"), std::string::npos) << output_;
  EXPECT_NE(output_.find("session over"), std::string::npos) << output_;
}

TEST_F(ConsoleTest, ProgramLeftWritingBehindDoesNotHoldTheShelfBack) {
  // The writer leaves the command's session, so the shell's end does not hang it up; it
  // goes once the console closes the terminal under it.
  Book("setsid sh -c 'while echo left behind; do :; done' & sleep 0.2");
  ASSERT_EQ(Run(kBook1AfterStart + "wait 10\nwait 1\n" + kStars), 0);
  EXPECT_EQ(Count(output_, "run starts"), 2u) << output_.substr(0, 200);
  EXPECT_NE(output_.find("session over"), std::string::npos);
}

TEST_F(ConsoleTest, CtrlCEndsTheCommandThroughItsTerminal) {
  Book("sleep 30");
  ASSERT_EQ(
      Run(kBook1AfterStart + "wait 0.5\nkey Ctrl+C\nwait 10\ndump held\nkey x\nwait 1\n" + kStars),
      0);
  EXPECT_TRUE(Dump("held").Shows("Ended by signal 2 \xC4 press a key to return"));
  EXPECT_EQ(Count(output_, "run starts"), 2u) << output_;
}

// Whether a process is gone: ended, or a zombie that nobody reaps here.
bool Gone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string number, name, state;
  return !(stat >> number >> name >> state) || state == "Z";
}

TEST_F(ConsoleTest, BackgroundJobOutlivesTheCommandAndTheForegroundEndsWithIt) {
  // The foreground job, stopped by Ctrl+Z, is the shell's last: its status (128 plus
  // SIGTSTP) is held, and the job ends with the shell. The job started with & runs on,
  // as one started from a desktop launcher does.
  Book("sleep 300 & echo $! > background; sh -c 'echo $$ > foreground; exec sleep 300'");
  ASSERT_EQ(Run(std::string(kBook1) + "wait 0.5\nkey Ctrl+Z\nwait 10\ndump held\nkey x\nwait 1\n" +
                kStars),
            0);
  EXPECT_TRUE(Dump("held").Shows("Exit status 148 \xC4 press a key to return"));
  EXPECT_EQ(Count(output_, "run starts"), 2u) << output_;
  const pid_t background = std::stoi(FileBytes("background"));
  const pid_t foreground = std::stoi(FileBytes("foreground"));
  EXPECT_FALSE(Gone(background)) << "the background job was ended with the command";
  kill(background, SIGKILL);
  // The stopped job is hung up as the shell goes; the signal may take a moment.
  for (int i = 0; i < 100 && !Gone(foreground); ++i) usleep(10'000);
  EXPECT_TRUE(Gone(foreground)) << "the foreground job outlived its command";
}

TEST_F(ConsoleTest, MouseReportsAndPasteReachTheCommandThatAskedForThem) {
  // SGR mouse reports and bracketed paste turned on, then what comes in recorded.
  Book(
      "printf '\\033[?1000h\\033[?1006h\\033[?2004h'; stty raw -echo; "
      "timeout --foreground 5 dd bs=1 count=56 of=got 2>/dev/null; true");
  ASSERT_EQ(Run(std::string(kBook1) +
                "wait 0.5\nclick 100 50\nrclick 8 0\npaste h\xc3\xa9llo\nwait 10\n"),
            0);
  // Presses and releases in the cells under the points (row 4, column 13; row 1, column
  // 2), the text between the paste's brackets.
  EXPECT_EQ(FileBytes("got"),
            "\x1b[<0;13;4M\x1b[<0;13;4m\x1b[<2;2;1M\x1b[<2;2;1m\x1b[200~h\xc3\xa9llo\x1b[201~");
}

TEST_F(ConsoleTest, X10AndUrxvtMouseReportsAreXtermsOwn) {
  const struct {
    const char* modes;
    int count;
    std::string reports;
  } cases[] = {
      // X10: presses alone, the button, column and row each plus 32.
      {"\\033[?9h", 12, "\x1b[M -$\x1b[M\"\"!"},
      // urxvt's: decimal, the button plus 32 (3 for a release).
      {"\\033[?1000h\\033[?1015h", 38, "\x1b[32;13;4M\x1b[35;13;4M\x1b[34;2;1M\x1b[35;2;1M"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.modes);
    std::filesystem::remove("got");
    Book(std::string("printf '") + c.modes +
         "'; stty raw -echo; timeout --foreground 5 dd bs=1 count=" + std::to_string(c.count) +
         " of=got 2>/dev/null; true");
    ASSERT_EQ(Run(std::string(kBook1) + "wait 0.5\nclick 100 50\nrclick 8 0\nwait 10\n"), 0);
    EXPECT_EQ(FileBytes("got"), c.reports);
  }
}

TEST_F(ConsoleTest, WithoutARequestClicksDoNotReachTheCommand) {
  Book("stty raw -echo; timeout --foreground 1 dd bs=1 count=1 of=got 2>/dev/null; true");
  ASSERT_EQ(Run(std::string(kBook1) + "wait 0.3\nclick 100 50\npaste a\nwait 10\n"), 0);
  // The paste is the only input: the click went to the machine's mouse.
  EXPECT_EQ(FileBytes("got"), "a");
}

TEST_F(ConsoleTest, ShiftPageKeysAndTheWheelShowTheLinesThatScrolledOff) {
  // A hundred lines leave 1 to 76 above the screen; what the command reads proves that
  // Shift+PgUp and Shift+PgDn never reached it. The late line comes while the view is back.
  Book("seq 1 100; sleep 2; echo late; read x; echo \"$x\" > got");
  ASSERT_EQ(Run(std::string(kBook1) +
                "wait 1\nkey Shift+PgUp\ndump page\nkey Shift+PgUp\nwheel 10\ndump top\n"
                "key Shift+PgDn\ndump down\nwait 3\ndump late\nkey Shift+PgUp\ntype y\n"
                "dump typed\nkey Enter\nwait 10\n"),
            0);
  const struct {
    const char* dump;
    const char* top;
    int row;
    const char* text;
  } cases[] = {
      {"page", "53", 25, "77"},     // a page back: the screen's first line at the foot
      {"top", "1", 25, "25"},       // the wheel stops at the oldest line
      {"down", "25", 25, "49"},     // a page toward the live screen
      {"late", "78", 24, "late"},   // output shows the live screen
      {"typed", "78", 24, "late"},  // and so does a key
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dump);
    const TextDump dump = Dump(c.dump);
    EXPECT_EQ(dump.Row(1), c.top);
    EXPECT_EQ(dump.Row(c.row), c.text);
  }
  EXPECT_EQ(FileBytes("got"), "y\n");
}

TEST_F(ConsoleTest, HistoryKeepsAThousandLinesOfAFloodAndTheirText) {
  Book("seq 1 5000; read x");
  ASSERT_EQ(Run(std::string(kBook1) + "wait 1\nwheel 1000\ndump top\nkey Enter\nwait 10\n"), 0);
  // 5000 lines and the cursor's row: 4976 to 5000 on the screen, the thousand before it
  // above.
  const TextDump top = Dump("top");
  EXPECT_EQ(top.Row(1), "3977");
  EXPECT_EQ(top.Row(25), "4001");
}

TEST_F(ConsoleTest, DragSelectsCellsForThePrimarySelectionAndCtrlShiftCCopiesThem) {
  // The cells 16 pixels high: the drag from row 1, column 7 to row 2, column 3.
  Book("printf 'alpha beta  \\ngamma\\n'; read x; echo \"$x\" > got");
  ASSERT_EQ(Run(std::string(kBook1) +
                "wait 1\ndrag 48 4 16 20\ndump selected\nkey Ctrl+Shift+C\ntype z\nkey Enter\n"
                "wait 10\n"),
            0);
  EXPECT_EQ(sim::Offered().primary, "beta\ngam");
  EXPECT_EQ(sim::Offered().clipboard, "beta\ngam");
  // Shown reversed from the press to the release; Ctrl+Shift+C never reached the command.
  const TextDump shown = Dump("selected");
  EXPECT_EQ(shown.Attribute(1, 6), 0x07);
  EXPECT_EQ(shown.Attribute(1, 7), 0x70);
  EXPECT_EQ(shown.Attribute(1, 80), 0x70);
  EXPECT_EQ(shown.Attribute(2, 3), 0x70);
  EXPECT_EQ(shown.Attribute(2, 4), 0x07);
  EXPECT_EQ(FileBytes("got"), "z\n");
  EXPECT_TRUE(sim::Offered().titles.empty());
}

TEST_F(ConsoleTest, WhereTheCommandTakesTheMouseShiftSelects) {
  Book("printf '\\033[?1000hone two\\n'; read x");
  ASSERT_EQ(Run(std::string(kBook1) +
                "wait 1\ndrag 0 4 16 4\ndump reported\ndrag 32 4 60 4 Shift\nkey Enter\n"
                "wait 10\n"),
            0);
  EXPECT_EQ(Dump("reported").Attribute(1, 1), 0x07);
  EXPECT_EQ(sim::Offered().primary, "two");
}

TEST_F(ConsoleTest, TheWindowsTitleFollowsTheCommandAndComesBack) {
  // The icon's name is not the title; a control is left out; a title is bounded.
  Book(
      "printf '\\033]1;icon\\007\\033]2;My \\001title\\033\\\\'; read x; "
      "printf '\\033]0;%0400d\\007' 0");
  ASSERT_EQ(Run(std::string(kBook1) + "wait 1\nkey Enter\nwait 10\n"), 0);
  const std::vector<std::string> titles = {"My title", std::string(256, '0'), ""};
  EXPECT_EQ(sim::Offered().titles, titles);
}

// Nothing here could bring a stopped command back: it goes on.
TEST_F(ConsoleTest, StoppedCommandGoesOn) {
  const struct {
    const char* command;
    const char* keys;
  } cases[] = {
      {"sleep 1; echo went on > after", "wait 0.3\nkey Ctrl+Z\n"},
      {"kill -STOP $$; echo went on > after", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    std::filesystem::remove("after");
    Book(c.command);
    ASSERT_EQ(Run(kBook1AfterStart + c.keys + "wait 10\nwait 1\n" + kStars), 0);
    EXPECT_EQ(FileBytes("after"), "went on\n");
    EXPECT_EQ(Count(output_, "run starts"), 2u) << output_;
  }
}

TEST_F(ConsoleTest, CodePage437DirectoryAndCommandReachTheHostAsUtf8) {
  // "Müsik" and "äöü" as the editor stores them, in code page 437.
  std::filesystem::create_directory("M\xc3\xbcsik");
  Book("echo \x84\x94\x81 > \x84", "\\M\x81sik");
  ASSERT_EQ(Run(kBook1AfterStart + "wait 10\n"), 0);
  EXPECT_EQ(FileBytes("M\xc3\xbcsik/\xc3\xa4"), "\xc3\xa4\xc3\xb6\xc3\xbc\n");
}

TEST_F(ConsoleTest, InterpretersOwnLinesAppearOnTheConsole) {
  machine::Session session;
  testing::internal::CaptureStdout();
  machine::command::Interpret("CD no-such-directory", {nullptr, machine::command::RunHostCommand},
                              session.TheConsole());
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(machine::screen.mode, machine::ScreenMode::C);
  EXPECT_EQ(TextDump{std::string(reinterpret_cast<const char*>(machine::screen.cells.data()),
                                 sizeof(machine::screen.cells))}
                .Row(1),
            "Invalid directory");
}

// What the terminal sends for the keys, as xterm sends them.
TEST(ConsoleKeys, KeysAreSentAsATerminalSendsThem) {
  using machine::console::kAlt;
  using machine::console::kCtrl;
  using machine::console::kShift;
  machine::console::Terminal terminal;
  std::string sent;
  terminal.Connect([&sent](std::string_view bytes) { sent.append(bytes); });
  const struct {
    const char* name;
    int modifiers;
    const char* bytes;
  } named[] = {
      {"Enter", 0, "\r"},
      {"Backspace", 0, "\x7f"},
      {"Tab", 0, "\t"},
      {"Esc", 0, "\x1b"},
      {"Up", 0, "\x1b[A"},
      {"Left", 0, "\x1b[D"},
      {"Home", 0, "\x1b[H"},
      {"End", 0, "\x1b[F"},
      {"PgUp", 0, "\x1b[5~"},
      {"PgDn", 0, "\x1b[6~"},
      {"Ins", 0, "\x1b[2~"},
      {"Del", 0, "\x1b[3~"},
      {"F1", 0, "\x1bOP"},
      {"F5", 0, "\x1b[15~"},
      {"F12", 0, "\x1b[24~"},
      {"Ctrl+Left", 0, "\x1b[1;5D"},
      {"Right", kShift, "\x1b[1;2C"},
      {"Space", 0, " "},
      {"Ctrl+C", 0, "\x03"},
      {"Ctrl+Z", 0, "\x1a"},
      {"Ctrl+J", 0, "\n"},
      {"Ctrl+M", 0, "\r"},
      {"Ctrl+I", 0, "\t"},
  };
  for (const auto& key : named) {
    SCOPED_TRACE(key.name);
    sent.clear();
    EXPECT_TRUE(terminal.SendKey(key.name, key.modifiers));
    EXPECT_EQ(sent, key.bytes);
  }
  const struct {
    char32_t character;
    int modifiers;
    const char* bytes;
  } characters[] = {
      {'c', kCtrl, "\x03"},  {'C', kCtrl | kShift, "\x03"},
      {'x', kAlt, "\x1bx"},  {'d', kCtrl | kAlt, "\x1b\x04"},
      {'\\', kCtrl, "\x1c"}, {U'\u00e9', 0, "\xc3\xa9"},
  };
  for (const auto& key : characters) {
    SCOPED_TRACE(static_cast<int>(key.character));
    sent.clear();
    terminal.SendCharacter(key.character, key.modifiers);
    EXPECT_EQ(sent, key.bytes);
  }
  EXPECT_FALSE(terminal.SendKey("NoSuchKey", 0));
}

}  // namespace
