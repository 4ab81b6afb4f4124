// SPDX-License-Identifier: GPL-2.0-or-later
// A press on a book: QUIRDEX.BAT, the keyboard buffer, the command and the way back.
#include <algorithm>
#include <vector>

#include "click_targets.h"
#include "control/tomerack.h"
#include "dos/dos.h"
#include "relock_waits.h"
#include "runtime/program.h"
#include "runtime/session.h"
#include "screen_probe.h"
#include "session_fixture.h"
#include "sim/clock.h"
#include "sim/script.h"
#include "video/screen.h"

namespace {

// Book 1 on the top shelf, book 91 at the right of the sixth.

class LaunchTest : public SessionTest {
 protected:
  std::string DosDir(const std::filesystem::path& path) {
    std::string dir = path.string().substr(1);
    std::replace(dir.begin(), dir.end(), '/', '\\');
    return dir;
  }
  static void ExpectRefusalShown(const std::string& dump) {
    EXPECT_TRUE(probe::ShowsMessage(dump, 269, 242, " This book's"));
    EXPECT_TRUE(probe::ShowsMessage(dump, 269, 273, " entries hold"));
    EXPECT_TRUE(probe::ShowsMessage(dump, 269, 304, " a line break"));
  }
  static size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

TEST_F(LaunchTest, BookRunsItsCommandInItsDirectoryAndTomeRackComesBack) {
  std::filesystem::create_directory("games");
  const std::string games = DosDir(dir_ / "games");
  const std::string image =
      ShelfImage({{4, "MARK"}, {5, "C"}, {6, games}, {7, "echo ran > marker"}});
  PutFileBytes("QUIRDEX.ODF", image);

  EXPECT_EQ(Run(std::string("wait 1\n") + kBook1 + "wait 1\n" + kStars), 0);

  EXPECT_TRUE(std::filesystem::exists("games/marker")) << output_;
  const std::string home = DosDir(dir_);
  EXPECT_EQ(FileBytes("QUIRDEX.BAT"), "@C:\r\n@CD\\" + games +
                                          "\r\n@echo ran > marker\r\n@C:\r\n@CD\\" + home +
                                          "\r\nTOMERACK.EXE\r\n");
  EXPECT_NE(output_.find("run ends: head 30 tail 54 keys QUIRDEX.BAT<CR>"), std::string::npos)
      << output_;
  EXPECT_EQ(Count(output_, "run starts"), 2u) << output_;
  EXPECT_NE(output_.find("session over"), std::string::npos) << output_;
  // The next run wrote records 1 and 2 again; the slot stayed as it was.
  const std::string after = FileBytes("QUIRDEX.ODF");
  for (int r = 3; r <= 7; ++r) EXPECT_EQ(Record(after, r), Record(image, r)) << r;
  EXPECT_EQ(std::filesystem::current_path(), dir_);
}

TEST_F(LaunchTest, UnconfiguredBookLaunchesAndComesBack) {
  EXPECT_EQ(Run(std::string("wait 1\n") + kBook91 + "wait 1\n" + kStars), 0);
  const std::string home = DosDir(dir_);
  EXPECT_EQ(FileBytes("QUIRDEX.BAT"),
            "@:\r\n@CD\\\r\n@\r\n@C:\r\n@CD\\" + home + "\r\nTOMERACK.EXE\r\n");
  EXPECT_EQ(Count(output_, "run starts"), 2u) << output_;
  EXPECT_EQ(std::filesystem::current_path(), dir_);
}

TEST_F(LaunchTest, CommandThatIsNotFoundStillComesBack) {
  PutFileBytes("QUIRDEX.ODF", ShelfImage({{5, "C"}, {7, "no-such-command-anywhere"}}));
  // The failure is held on the console until a key.
  EXPECT_EQ(Run(std::string("wait 1\n") + kBook1 + "wait 1\nkey Enter\nwait 1\n" + kStars), 0);
  EXPECT_EQ(Count(output_, "run starts"), 2u) << output_;
}

TEST_F(LaunchTest, LongerBatchFileFromEarlierIsReplaced) {
  PutFileBytes("QUIRDEX.BAT", std::string(2000, '#'));
  Run(std::string("wait 1\n") + kBook91 + "wait 1\n" + kStars);
  EXPECT_EQ(Count(FileBytes("QUIRDEX.BAT"), "\r\n"), 6u);
  EXPECT_EQ(FileBytes("QUIRDEX.BAT").find('#'), std::string::npos);
}

TEST_F(LaunchTest, RightButtonAndPressesOffTheBooksDoNothing) {
  Run("wait 1\nrclick 14 40\nclick 21 40\nclick 600 100\nclick 550 60\nclick 330 280\nwait 1\n");
  EXPECT_FALSE(std::filesystem::exists("QUIRDEX.BAT"));
  EXPECT_NE(output_.find("script over"), std::string::npos) << output_;
}

TEST_F(LaunchTest, StarsEndTheSessionWithNothingWritten) {
  Run("wait 1\n");
  const std::string started = FileBytes("QUIRDEX.ODF");
  Run(std::string("wait 1\n") + kStars + "wait 1\n");
  EXPECT_NE(output_.find("session over before the script"), std::string::npos) << output_;
  EXPECT_FALSE(std::filesystem::exists("QUIRDEX.BAT"));
  EXPECT_EQ(FileBytes("QUIRDEX.ODF"), started);
  EXPECT_NE(output_.find("run ends: head 30 tail 30 keys \n"), std::string::npos) << output_;
}

TEST_F(LaunchTest, BookWhoseFieldsBreakLinesIsRefused) {
  const std::string fields[] = {"echo a\r\necho b > injected", "x\ntouch injected",
                                "x\rtouch injected"};
  for (int record : {5, 6, 7}) {
    for (const std::string& field : fields) {
      const std::string image = ShelfImage({{record, field}});
      PutFileBytes("QUIRDEX.ODF", image);
      Run(std::string("wait 1\n") + kBook1 + "wait 1\ndump refused\nwait 5\n" + kStars);
      EXPECT_FALSE(std::filesystem::exists("QUIRDEX.BAT")) << record;
      EXPECT_FALSE(std::filesystem::exists("injected")) << record;
      ExpectRefusalShown(FileBytes("refused"));
      EXPECT_EQ(FileBytes("QUIRDEX.ODF").substr(256), image.substr(256)) << record;
      // The shelf goes on: the stars still end the session from the selection loop.
      EXPECT_EQ(Count(output_, "run starts"), 1u) << output_;
      EXPECT_NE(output_.find("session over"), std::string::npos) << output_;
    }
  }
}

// Line 5 brings the batch file back to the start directory whatever its name: the
// interpreter goes to the directory the session holds, and the line and record 2 name it
// as closely as code page 437 and the record can. Only a name DOS writes as it is, and
// that fits, stays as DOS has it, without a note.
TEST_F(LaunchTest, EveryStartDirectoryKeepsItsBooksAndComesBack) {
  namespace fs = std::filesystem;
  fs::create_directory("games");
  const std::string games = DosDir(dir_ / "games");
  const std::string home = DosDir(dir_);
  std::string deep = "long";
  while (DosDir(dir_ / deep).size() < 130) deep += "/" + std::string(40, 'd');
  const struct {
    std::string name;     // the start directory, below the test's
    std::string dosName;  // record 2 after the test's directory and its backslash
    bool exact;
  } cases[] = {
      {"\xc5\x81ukasz", "Lukasz", false},
      {"\xd0\xb4\xd0\xbc\xd0\xb8\xd1\x82\xd1\x80\xd0\xb8\xd0\xb9", "???????", false},
      {"\xe7\x8e\x8b", "?", false},
      {"M\xc3\xbcsik", "M\x81sik", true},
      {deep, DosDir(dir_ / deep).substr(home.size() + 1, 124 - home.size()), false},
      {"end ", "end ", true},
      {"a\\b", "a?b", false},
      {"tab\tin", "tab?in", false},
      {"home\ntouch injected", "home?touch injected", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dosName);
    fs::current_path(dir_);
    fs::remove(dir_ / "games" / "ran");
    fs::create_directories(c.name);
    fs::current_path(c.name);
    PutFileBytes("QUIRDEX.ODF", ShelfImage({{5, "C"}, {6, games}, {7, "touch ran"}}));
    testing::internal::CaptureStderr();
    Run(std::string("wait 1\n") + kBook1 + "wait 1\n" + kStars);
    const std::string errors = testing::internal::GetCapturedStderr();
    const std::string record2 = "\\" + home + "\\" + c.dosName;
    EXPECT_TRUE(fs::exists(dir_ / "games" / "ran")) << output_;
    EXPECT_EQ(FileBytes("QUIRDEX.BAT"), "@C:\r\n@CD\\" + games + "\r\n@touch ran\r\n@C:\r\n@CD" +
                                            record2 + "\r\nTOMERACK.EXE\r\n");
    EXPECT_EQ(Record(FileBytes("QUIRDEX.ODF"), 2), record2);
    EXPECT_EQ(fs::current_path(), dir_ / c.name);
    EXPECT_EQ(Count(output_, "run starts"), 2u) << output_;
    EXPECT_EQ(Count(output_, "Invalid directory"), 0u) << output_;
    EXPECT_FALSE(fs::exists("injected"));
    EXPECT_EQ(Count(errors, "TomeRack: record 2 holds"), c.exact ? 0u : 1u) << errors;
  }
}

// A drive or directory the interpreter would not find, or a drive field that is not a
// drive, refuses the book before anything is written: neither field reaches the shell,
// and the command never runs in the wrong place.
TEST_F(LaunchTest, BookWhoseDriveOrDirectoryIsNotThereIsRefused) {
  namespace fs = std::filesystem;
  fs::create_directory("games");
  const std::string games = DosDir(dir_ / "games");
  const struct {
    std::string drive, directory;
    std::vector<std::string> refusal;  // the monitor's lines, or none for a launch
  } cases[] = {
      {"C", "no\\such\\place", {" Invalid", " directory"}},
      {"D", games, {" Invalid drive", " specification"}},
      {"touch x;", games, {" Invalid drive", " specification"}},
      {"C:", games, {" Invalid drive", " specification"}},
      {"QUIRDEX.BAT ", games, {" Invalid drive", " specification"}},
      {"CC", games, {" Invalid drive", " specification"}},
      {"c", games, {}},
      {"", games, {}},
      {"C", games + "\\", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("drive '" + c.drive + "', directory " + c.directory);
    fs::remove(dir_ / "games" / "ran");
    fs::remove("QUIRDEX.BAT");
    PutFileBytes("QUIRDEX.ODF", ShelfImage({{5, c.drive}, {6, c.directory}, {7, "touch ran"}}));
    Run(std::string("wait 1\n") + kBook1 + "wait 1\ndump shelf\nwait 5\n" + kStars);
    EXPECT_EQ(fs::exists(dir_ / "games" / "ran"), c.refusal.empty()) << output_;
    EXPECT_EQ(fs::exists("QUIRDEX.BAT"), c.refusal.empty());
    EXPECT_FALSE(fs::exists("x"));
    EXPECT_FALSE(fs::exists("ran"));
    EXPECT_EQ(Count(output_, "run starts"), c.refusal.empty() ? 2u : 1u) << output_;
    for (size_t line = 0; line < c.refusal.size(); ++line) {
      EXPECT_TRUE(probe::ShowsMessage(FileBytes("shelf"), 269, 242 + 31 * static_cast<int>(line),
                                      c.refusal[line]));
    }
    EXPECT_EQ(fs::current_path(), dir_);
  }
}

// The batch file is made anew as a regular file: a symlink in its place is replaced, and
// the file it names, there or not, is not touched.
TEST_F(LaunchTest, BatchFileIsNeverWrittenThroughASymlink) {
  namespace fs = std::filesystem;
  for (const bool dangling : {false, true}) {
    SCOPED_TRACE(dangling ? "dangling" : "to a file elsewhere");
    fs::remove_all("elsewhere");
    fs::remove("QUIRDEX.BAT");
    fs::create_directory("elsewhere");
    if (!dangling) PutFileBytes("elsewhere/notes", "keep");
    fs::create_symlink("elsewhere/notes", "QUIRDEX.BAT");
    Run(std::string("wait 1\n") + kBook91 + "wait 1\n" + kStars);
    EXPECT_EQ(Count(output_, "run starts"), 2u) << output_;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("QUIRDEX.BAT")));
    EXPECT_EQ(Count(FileBytes("QUIRDEX.BAT"), "\r\n"), 6u);
    EXPECT_EQ(fs::exists("elsewhere/notes"), !dangling);
    if (!dangling) {
      EXPECT_EQ(FileBytes("elsewhere/notes"), "keep");
    }
  }
}

// Lines 4 and 5 come from records 1 and 2 as the launch reads them; written by another
// program since the start, they would bring the batch file back to another shelf.
TEST_F(LaunchTest, HomeRecordsChangedSinceTheStartRefuseTheBook) {
  namespace fs = std::filesystem;
  fs::create_directory("games");
  const std::string games = DosDir(dir_ / "games");
  PutFileBytes("QUIRDEX.ODF",
               ShelfImage({{1, "C"}, {2, "\\elsewhere"}, {5, "C"}, {6, games}, {7, "touch ran"}}));
  const machine::Session session;
  sim::ResetClock();
  sim::LoadScript({});
  machine::SetMode(machine::ScreenMode::A);
  // The monitor's light blue everywhere, as the messages are drawn on it.
  machine::FilledBox(0, 0, 639, 479, probe::kMonitorBlue);
  HomeDrive = "C";
  HomeDir = HomeDirRecord();
  HomeRefusal = nullptr;
  EXPECT_THROW(LAUNCH(1), sim::ScriptOver);
  EXPECT_FALSE(fs::exists("QUIRDEX.BAT"));
  const std::string screen(machine::screen.pixels.begin(), machine::screen.pixels.end());
  EXPECT_TRUE(probe::ShowsMessage(screen, 269, 273, " changed since"));
}

// The start directory removed while the shelf waits: no batch file could come back to it.
// The monitor says so and what to do, standard error names it, and nothing is written.
TEST_F(LaunchTest, StartDirectoryGoneRefusesTheBookSayingSo) {
  namespace fs = std::filesystem;
  fs::create_directory("shelf");
  fs::current_path("shelf");
  PutFileBytes("QUIRDEX.ODF", ShelfImage({{5, "C"}, {7, "touch ran"}}));
  const machine::DirectoryHold hold;
  fs::remove_all(dir_ / "shelf");
  const machine::Session session;
  sim::ResetClock();
  sim::LoadScript({});
  machine::SetMode(machine::ScreenMode::A);
  machine::FilledBox(0, 0, 639, 479, probe::kMonitorBlue);
  testing::internal::CaptureStderr();
  EXPECT_THROW(LAUNCH(1), sim::ScriptOver);
  const std::string errors = testing::internal::GetCapturedStderr();
  fs::current_path(dir_);
  const std::string screen(machine::screen.pixels.begin(), machine::screen.pixels.end());
  EXPECT_TRUE(probe::ShowsMessage(screen, 269, 242, " Directory is"));
  EXPECT_TRUE(probe::ShowsMessage(screen, 269, 273, " gone: start"));
  EXPECT_TRUE(probe::ShowsMessage(screen, 269, 304, " TomeRack anew"));
  EXPECT_EQ(errors, "TomeRack: the directory TomeRack started in, " + (dir_ / "shelf").string() +
                        ", is gone: no book starts until TomeRack is started again elsewhere\n");
  EXPECT_EQ(fs::directory_iterator(dir_), fs::directory_iterator());
}

// A refusal is a waiting loop: the clock runs on, the relock falls due on time and takes
// the message with it, and a press made while it stands does not act afterwards.
TEST_F(LaunchTest, RefusalKeepsTimeAndSwallowsItsPresses) {
  namespace fs = std::filesystem;
  fs::create_directory("games");
  const std::string games = DosDir(dir_ / "games");
  const std::string image =
      ShelfImage({{5, "C"}, {6, "no\\such"}, {9, "C"}, {10, games}, {11, "touch ran"}});
  PutFileBytes("QUIRDEX.ODF", image);
  Run(std::string("wait 10\n") + kBook1 + "wait 0.2\ndump early\nwait 1\ndump later\n" + kBook2 +
      "wait 5\n");
  EXPECT_TRUE(probe::ShowsMessage(FileBytes("later"), 269, 273, " directory"));
  EXPECT_TRUE(FileBytes("early") != FileBytes("later")) << "the clock stood still";
  EXPECT_TRUE(ComparableDump(FileBytes("early")) == ComparableDump(FileBytes("later")));
  EXPECT_FALSE(fs::exists("games/ran"));
  EXPECT_FALSE(fs::exists("QUIRDEX.BAT"));

  // Due at 180 s, the relock does not wait for the message's three seconds to pass.
  Run(WaitRelock(-1.5) + kBook1 + "wait 2\ndump relocked\n");
  EXPECT_TRUE(FileBytes("relocked") == std::string(640 * 480, '\0'));
}

// Texts are code page 437 in the shelf and UTF-8 at the host: a directory typed as
// "M\x81sik" is the host's "Müsik", and a start there comes back to it.
TEST_F(LaunchTest, CodePageDirectoriesMeetTheirUtf8Names) {
  namespace fs = std::filesystem;
  fs::create_directories("M\xc3\xbcsik/Sch\xc3\xb6n");
  fs::current_path("M\xc3\xbcsik");
  const std::string home = DosDir(dir_) + "\\M\x81sik";
  PutFileBytes("QUIRDEX.ODF", ShelfImage({{5, "C"}, {6, home + "\\SCH\x94N"}, {7, "touch ran"}}));
  Run(std::string("wait 1\n") + kBook1 + "wait 1\n" + kStars);
  EXPECT_TRUE(fs::exists("Sch\xc3\xb6n/ran")) << output_;
  EXPECT_EQ(Record(FileBytes("QUIRDEX.ODF"), 2), "\\" + home);
  EXPECT_EQ(Count(output_, "run starts"), 2u) << output_;
  EXPECT_EQ(fs::current_path(), dir_ / "M\xc3\xbcsik");
}

// A book's directory stored as close as code page 437 writes it, as quirdex add stores a
// home such as /home/łukasz, is the directory it stands for.
TEST_F(LaunchTest, BookDirectoryInItsCloseFormRunsThere) {
  namespace fs = std::filesystem;
  fs::create_directories("\xc5\x81ukasz");
  PutFileBytes("QUIRDEX.ODF",
               ShelfImage({{5, "C"}, {6, DosDir(dir_) + "\\Lukasz"}, {7, "touch ran"}}));
  Run(std::string("wait 1\n") + kBook1 + "wait 1\n" + kStars);
  EXPECT_TRUE(fs::exists("\xc5\x81ukasz/ran")) << output_;
  EXPECT_EQ(Count(output_, "run starts"), 2u) << output_;
}

}  // namespace

namespace {

// The start directory renamed or removed by the book's command: the way back is to the
// directory held, under its new name, and never to a new shelf where the command left off.
class StartDirectoryMovedTest : public LaunchTest {
 protected:
  void SetUp() override {
    LaunchTest::SetUp();
    namespace fs = std::filesystem;
    fs::create_directory("games");
    fs::create_directory("shelf");
    fs::current_path("shelf");
  }
  void Book(const std::string& command) {
    PutFileBytes("QUIRDEX.ODF", ShelfImage({{5, "C"}, {6, DosDir(dir_ / "games")}, {7, command}}));
  }
};

TEST_F(StartDirectoryMovedTest, RenamedDuringTheCommandTheProgramComesBackToItsNewName) {
  namespace fs = std::filesystem;
  Book("mv ../shelf ../moved");
  EXPECT_EQ(Run(std::string("wait 1\n") + kBook1 + "wait 1\n" + kStars), 0);
  EXPECT_EQ(Count(output_, "run starts"), 2u) << output_;
  EXPECT_EQ(fs::current_path(), dir_ / "moved");
  EXPECT_EQ(Record(FileBytes(dir_ / "moved" / "QUIRDEX.ODF"), 2), "\\" + DosDir(dir_ / "moved"));
  EXPECT_FALSE(fs::exists(dir_ / "games" / "QUIRDEX.ODF"));
}

TEST_F(StartDirectoryMovedTest, RemovedDuringTheCommandTheSessionEndsNamingIt) {
  namespace fs = std::filesystem;
  Book("rm -r ../shelf");
  testing::internal::CaptureStderr();
  EXPECT_EQ(Run(std::string("wait 1\n") + kBook1 + "wait 1\nkey x\n"), 1);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(errors, "TomeRack: The shelf's directory " + (dir_ / "shelf").string() + " is gone\n");
  EXPECT_EQ(Count(output_, "run starts"), 2u) << output_;
  EXPECT_NE(output_.find("session over"), std::string::npos) << output_;
  EXPECT_FALSE(fs::exists(dir_ / "games" / "QUIRDEX.ODF"));
  EXPECT_FALSE(fs::exists(dir_ / "shelf"));
}

}  // namespace
