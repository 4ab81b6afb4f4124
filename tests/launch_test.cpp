// A press on a book: QUIRDEX.BAT, the keyboard buffer, the command and the way back.
#include <algorithm>

#include "screen_probe.h"
#include "session_fixture.h"

namespace {

// Book 1 on the top shelf, book 91 at the right of the sixth.
constexpr char kBook1[] = "click 14 40\n";
constexpr char kBook91[] = "click 196 380\n";
constexpr char kStars[] = "click 440 310\n";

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

// The home directory goes into line 5 as it is: a line break in its name refuses every book.
TEST_F(LaunchTest, StartDirectoryWhoseNameBreaksLinesRefusesTheBooks) {
  std::filesystem::create_directory("home\ntouch injected");
  std::filesystem::current_path("home\ntouch injected");
  PutFileBytes("QUIRDEX.ODF", ShelfImage({{5, "C"}, {7, "echo ran"}}));
  Run(std::string("wait 1\n") + kBook1 + "wait 1\ndump refused\nwait 5\n" + kStars);
  EXPECT_FALSE(std::filesystem::exists("QUIRDEX.BAT"));
  ExpectRefusalShown(FileBytes("refused"));
  EXPECT_NE(output_.find("session over"), std::string::npos) << output_;
}

}  // namespace
