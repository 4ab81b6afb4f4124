// SPDX-License-Identifier: GPL-2.0-or-later
// What the user sees and what stays stored when the shelf file, the disk or another
// program fails the system: a bad record, a read-only file, a full disk, a file held by
// another process, writers racing a reader, a file cut short at any length.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "click_targets.h"
#include "dos/dos.h"
#include "screen_probe.h"
#include "session_fixture.h"
#include "shelffile/shelffile.h"
#include "video/screen.h"

namespace fs = std::filesystem;
using machine::FileAccess;

namespace {

// The error's message waits on the screen for a key; the dump shows it.
constexpr char kShowError[] = "wait 1\ndump screen\nkey x\nwait 1\n";
constexpr char kBadRecordLength[] = "Bad record length";

// The error's lines, as a run prints them: the message on a row of its own from column 1,
// in white, on the graphics screen or in the text mode's cells.
bool ScreenShows(const std::string& dump, const std::string& message) {
  constexpr int kTextRows = 25, kTextColumns = 80;
  if (dump.size() == 2 * kTextRows * kTextColumns) {
    for (int row = 0; row < kTextRows; ++row) {
      bool shown = true;
      for (size_t i = 0; i < message.size() && shown; ++i) {
        shown = dump[2 * (row * kTextColumns + i)] == message[i];
      }
      if (shown) return true;
    }
    return false;
  }
  for (int row = 1; row <= 30; ++row) {
    if (probe::ShowsCells(dump, row, 1, message, 15)) return true;
  }
  return false;
}

// The text a record holds in a file image cut at `length` bytes, as the record layout
// says: a little-endian length and the text, every byte beyond the cut read as 0.
struct Stored {
  bool bad;
  std::string text;
};
Stored StoredIn(const std::string& image, size_t length, int record) {
  const size_t at = static_cast<size_t>(record - 1) * kRecordSize;
  auto byte = [&](size_t i) { return i < length ? static_cast<uint8_t>(image[i]) : 0; };
  const size_t n = byte(at) + 256 * byte(at + 1);
  if (n > kMaxRecordText) return {true, {}};
  std::string text;
  for (size_t i = 0; i < n; ++i) text += static_cast<char>(byte(at + 2 + i));
  return {false, text};
}

// The image after writes of records, each stopped where a file-size limit stops it.
std::string WrittenUpTo(std::string image, size_t limit,
                        std::initializer_list<std::pair<int, std::string>> records) {
  for (const auto& [r, text] : records) {
    const size_t at = static_cast<size_t>(r - 1) * kRecordSize;
    const std::string bytes = std::string{static_cast<char>(text.size()), '\0'} + text;
    for (size_t i = 0; i < bytes.size() && at + i < limit; ++i) image[at + i] = bytes[i];
  }
  return image;
}

class FaultTest : public SessionTest {
 protected:
  // A shelf whose records 1 and 2 already hold what the start writes, so that a session
  // which stores nothing leaves the file byte for byte as it was.
  std::string Shelf(std::initializer_list<std::pair<int, std::string>> records) {
    std::string image = ShelfImage({{1, "C"}, {2, HomeDirRecord()}});
    const std::string more = ShelfImage(records);
    if (more.size() > image.size()) image.resize(more.size(), '\0');
    for (size_t at = 2 * kRecordSize; at < more.size(); ++at) image[at] = more[at];
    return image;
  }

  // A session on the script: its standard error, its exit status, and whether it ended
  // as sessions end, with the run's end reported and no command left.
  std::string Session(const std::string& script) {
    testing::internal::CaptureStderr();
    status_ = Run(script);
    ended_ = output_.find("run ends") != std::string::npos &&
             output_.find("session over") != std::string::npos;
    return testing::internal::GetCapturedStderr();
  }

  // Standard error's line for an error on the shelf file: the message as the screen
  // shows it, then the file and the system's reason.
  static std::string ShelfError(const std::string& message, const std::string& reason) {
    std::string line =
        "TomeRack: " + message + ": " + (fs::current_path() / kShelfFileName).string();
    if (!reason.empty()) line += ": " + reason;
    return line + "\n";
  }

  bool ended_ = false;
  int status_ = -1;
};

// The exit status after "Hit any key to return to system".
constexpr int kErrorStatus = 1;

TEST_F(FaultTest, StoredLengthAboveTheRecordIsBadRecordLengthAndChangesNothing) {
  const struct {
    const char* field;
    int record;
    std::string script;
  } cases[] = {
      {"name of book 5, read for the titles", NameRecord(5), kShowError},
      {"access code, read at the gate", kAccessCodeRecord, kShowError},
      {"drive of book 1, read at its launch", DriveRecord(1),
       std::string("wait 1\n") + kBook1 + kShowError},
      {"command of book 1, read at its launch", CommandRecord(1),
       std::string("wait 1\n") + kBook1 + kShowError},
  };
  for (const auto& c : cases) {
    for (const uint16_t length : {127, 0x0105, 0xFFFF}) {
      SCOPED_TRACE(std::string(c.field) + ", stored length " + std::to_string(length));
      std::string image =
          Shelf({{4, "EDITOR"}, {5, "C"}, {6, "USR\\BIN"}, {7, "ed"}, {20, "MAIL"}});
      const size_t at = static_cast<size_t>(c.record - 1) * kRecordSize;
      image[at] = static_cast<char>(length & 0xFF);
      image[at + 1] = static_cast<char>(length >> 8);
      PutFileBytes(kShelfFileName, image);

      EXPECT_EQ(Session(c.script), "TomeRack: Bad record length\n");
      EXPECT_TRUE(ScreenShows(FileBytes("screen"), kBadRecordLength));
      EXPECT_TRUE(ended_) << output_;
      EXPECT_EQ(status_, kErrorStatus);
      EXPECT_TRUE(FileBytes(kShelfFileName) == image);
      EXPECT_FALSE(fs::exists("QUIRDEX.BAT"));
    }
  }
}

// The start writes records 1 and 2 before anything reads them, so a bad length there
// is mended, and the rest of the file stays as it was.
TEST_F(FaultTest, BadLengthInTheHomeRecordsIsWrittenOverAtStart) {
  std::string image = Shelf({{4, "EDITOR"}});
  image[0] = '\xFF';
  image[kRecordSize + 1] = '\x7F';
  PutFileBytes(kShelfFileName, image);
  EXPECT_EQ(Session(std::string("wait 1\n") + kStars), "");
  EXPECT_TRUE(ended_) << output_;
  EXPECT_TRUE(FileBytes(kShelfFileName) == Shelf({{4, "EDITOR"}}));
}

TEST_F(FaultTest, ReadOnlyShelfFileAtStartIsPathFileAccessError) {
  const std::string image = ShelfImage({{1, "Z"}, {2, "\\ELSEWHERE"}, {4, "EDITOR"}});
  PutFileBytes(kShelfFileName, image);
  fs::permissions(kShelfFileName,
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The ordinary user the child becomes writes the dump into the directory.
  fs::permissions(dir_, fs::perms::all);
  const std::string errors = ChildReport([&] {
    BecomeOrdinaryUser();
    return Session(kShowError);
  });
  EXPECT_EQ(errors, ShelfError("Path/File access error", "Permission denied"));
  EXPECT_TRUE(ScreenShows(FileBytes("screen"), "Path/File access error"));
  EXPECT_TRUE(FileBytes(kShelfFileName) == image);
}

// The first start in a directory the user may not write, where no shelf file can be made.
TEST_F(FaultTest, UnwritableStartDirectoryNamesTheShelfFileAndEndsWithStatusOne) {
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
  const std::string report = ChildReport([&] {
    BecomeOrdinaryUser();
    const std::string errors = Session("wait 1\nkey x\nwait 1\n");
    return errors + "status " + std::to_string(status_);
  });
  EXPECT_EQ(report, ShelfError("Path/File access error", "Permission denied") + "status 1");
  EXPECT_FALSE(fs::exists(kShelfFileName));
}

// Only a regular file is a shelf file. A FIFO in its place would hold the start until
// another program opened it; a dangling symlink would be followed to make its target.
// Both end the run with the message at once. A symlink to a shelf file is followed.
TEST_F(FaultTest, ShelfFileIsARegularFileOrAnAccessError) {
  const struct {
    const char* situation;
    std::function<void()> setup;
    const char* error;
    const char* reason;  // on standard error
  } cases[] = {
      {"FIFO", [] { ASSERT_EQ(::mkfifo(kShelfFileName, 0666), 0); }, "Path/File access error",
       "No such device or address"},
      {"dangling symlink", [] { fs::create_symlink("kept/QUIRDEX.ODF", kShelfFileName); },
       "Path/File access error", "No such file or directory"},
      {"symlink to a shelf file",
       [] {
         fs::create_directory("kept");
         fs::create_symlink("kept/QUIRDEX.ODF", kShelfFileName);
         PutFileBytes("kept/QUIRDEX.ODF", "");
       },
       nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.situation);
    fs::remove_all(kShelfFileName);
    fs::remove_all("kept");
    c.setup();
    const std::string errors = Session(std::string(kShowError) + kStars);
    EXPECT_TRUE(ended_) << output_;
    if (c.error) {
      EXPECT_EQ(errors, ShelfError(c.error, c.reason));
      EXPECT_EQ(status_, kErrorStatus);
      EXPECT_TRUE(ScreenShows(FileBytes("screen"), c.error));
      EXPECT_FALSE(fs::exists("kept/QUIRDEX.ODF"));
    } else {
      EXPECT_EQ(errors, "");
      EXPECT_EQ(status_, 0);
      EXPECT_EQ(Record(FileBytes("kept/QUIRDEX.ODF"), 2), HomeDirRecord());
      EXPECT_TRUE(fs::is_symlink(kShelfFileName));
    }
  }
}

// A file-size limit stands for the full disk: writes stop where it lies. The editor stores
// the four answers of book 1 over its old ones.
TEST_F(FaultTest, FullDiskWhileASlotIsStoredKeepsWhatWasWrittenBeforeIt) {
  const std::string image = Shelf({{4, "OLD"},
                                   {5, "A"},
                                   {6, "OLD\\DIRECTORY"},
                                   {7, "OLD.EXE"},
                                   {8, "NEXT"},
                                   {kLastRecord, "LAST"}});
  auto answer = [](const std::string& text) { return "wait 2\ntype " + text + "\nkey Enter\n"; };
  const std::string script = std::string("wait 1\n") + kCfg + "wait 1\n" + kBook1 +
                             answer("CHESS") + answer("C") + answer("GAMES\\CHESS") +
                             answer("CHESS.EXE") + "wait 1\nkey x\nwait 1\n";
  const struct {
    const char* where;
    size_t limit;
  } cases[] = {
      {"at the name", static_cast<size_t>(NameRecord(1) - 1) * kRecordSize},
      {"at the directory", static_cast<size_t>(DirectoryRecord(1) - 1) * kRecordSize},
      {"inside the directory", static_cast<size_t>(DirectoryRecord(1) - 1) * kRecordSize + 5},
      {"inside the command", static_cast<size_t>(CommandRecord(1) - 1) * kRecordSize + 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    PutFileBytes(kShelfFileName, image);
    // No dump can be written under the limit: the child looks at the screen itself.
    const std::string report = ChildReport([&] {
      LimitFileSize(c.limit);
      const std::string errors = Session(script);
      const std::string screen(machine::screen.pixels.begin(), machine::screen.pixels.end());
      return errors + (ScreenShows(screen, "Disk full") ? "shown" : "not shown");
    });
    // The file-size limit's reason: the program cannot know it stands for a full disk.
    EXPECT_EQ(report, ShelfError("Disk full", "File too large") + "shown");
    EXPECT_TRUE(FileBytes(kShelfFileName) == WrittenUpTo(image, c.limit,
                                                         {{NameRecord(1), "CHESS"},
                                                          {DriveRecord(1), "C"},
                                                          {DirectoryRecord(1), "GAMES\\CHESS"},
                                                          {CommandRecord(1), "CHESS.EXE"}}));
  }
}

// Another process that holds the shelf file open until the holder is destroyed.
class HeldElsewhere {
 public:
  explicit HeldElsewhere(FileAccess access) {
    int ready[2];
    if (::pipe(ready) != 0 || ::pipe(release_) != 0) throw std::runtime_error("pipe");
    child_ = ::fork();
    if (child_ == 0) {
      ::close(release_[1]);
      machine::RandomFile file(kShelfFileName, access);
      char byte = 1;
      if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
      while (::read(release_[0], &byte, 1) > 0) {
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release_[0]);
    char byte;
    if (::read(ready[0], &byte, 1) != 1) throw std::runtime_error("the holder did not open");
    ::close(ready[0]);
  }
  ~HeldElsewhere() {
    ::close(release_[1]);
    ::waitpid(child_, nullptr, 0);
  }
  HeldElsewhere(const HeldElsewhere&) = delete;
  HeldElsewhere& operator=(const HeldElsewhere&) = delete;

 private:
  int release_[2];
  pid_t child_;
};

TEST_F(FaultTest, FileHeldInAConflictingWayIsPermissionDenied) {
  const std::string stale = ShelfImage({{1, "Z"}, {2, "\\ELSEWHERE"}, {4, "EDITOR"}});
  const struct {
    const char* situation;
    FileAccess held;
    std::string stored;
  } cases[] = {
      // The start's write is refused: nothing is written.
      {"held for reading", FileAccess::Read, stale},
      // Others may write beside a writer: the start writes, the titles' read is refused.
      {"held for writing", FileAccess::Write,
       WrittenUpTo(stale, stale.size(), {{1, "C"}, {2, HomeDirRecord()}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.situation);
    PutFileBytes(kShelfFileName, stale);
    std::string errors;
    {
      HeldElsewhere holder(c.held);
      errors = Session(kShowError);
    }
    // The sharing's refusal is its own reason.
    EXPECT_EQ(errors, ShelfError("Permission denied", ""));
    EXPECT_EQ(status_, kErrorStatus);
    EXPECT_TRUE(ScreenShows(FileBytes("screen"), "Permission denied"));
    EXPECT_TRUE(ended_) << output_;
    EXPECT_TRUE(FileBytes(kShelfFileName) == c.stored);
  }
}

// What writer w stores in record r on its i-th round: its letter, the round, the record
// and a tail whose length changes from round to round, so a record made of two writes,
// or of a write and what the record held before, reads as no version at all.
std::string Version(char writer, int round, int record) {
  const std::string head =
      std::string(1, writer) + std::to_string(round) + "/" + std::to_string(record) + ":";
  return head +
         std::string(static_cast<size_t>(round * 37 + record) % (kMaxRecordText - head.size()),
                     writer);
}

bool IsAVersion(const std::string& text, int record) {
  if (text.empty()) return true;
  const size_t colon = text.find(':');
  if ((text[0] != 'A' && text[0] != 'B') || colon == std::string::npos) return false;
  const int round = std::atoi(text.c_str() + 1);
  return text == Version(text[0], round, record);
}

TEST_F(FaultTest, RacingWritersAndAReaderNeverSeeATornRecord) {
  constexpr int kRounds = 300;
  constexpr int kRacedSlots = 3;
  machine::RandomFile(kShelfFileName, FileAccess::Write).Close();
  std::vector<pid_t> writers;
  for (const char writer : {'A', 'B'}) {
    const pid_t child = ::fork();
    if (child == 0) {
      for (int round = 0; round < kRounds; ++round) {
        // A round the reader keeps out is tried again until it is stored.
        for (std::string refused = "Permission denied"; refused == "Permission denied";) {
          refused = ErrorOf([&] {
            ShelfFile shelf(FileAccess::Write);
            for (int slot = 1; slot <= kRacedSlots; ++slot) {
              for (int r = NameRecord(slot); r <= CommandRecord(slot); ++r) {
                shelf.WriteRecord(r, Version(writer, round, r));
              }
            }
          });
          if (refused != kNoError && refused != "Permission denied") ::_exit(1);
        }
        // A moment between slots, as a user's answers have, lets the reader in.
        ::usleep(100);
      }
      ::_exit(0);
    }
    writers.push_back(child);
  }
  int reads = 0, torn = 0;
  for (size_t done = 0; done < writers.size();) {
    const std::string refused = ErrorOf([&] {
      ShelfFile shelf(FileAccess::Read);
      for (int r = NameRecord(1); r <= CommandRecord(kRacedSlots); ++r) {
        if (!IsAVersion(shelf.ReadRecord(r), r)) ++torn;
      }
    });
    if (refused == kNoError) ++reads;
    EXPECT_TRUE(refused == kNoError || refused == "Permission denied") << refused;
    int status;
    for (const pid_t writer : writers) {
      if (::waitpid(writer, &status, WNOHANG) == writer) {
        ++done;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      }
    }
  }
  EXPECT_EQ(torn, 0);
  EXPECT_GT(reads, 0);
  ShelfFile shelf(FileAccess::Read);
  for (int r = NameRecord(1); r <= CommandRecord(kRacedSlots); ++r) {
    const std::string text = shelf.ReadRecord(r);
    EXPECT_TRUE(text == Version('A', kRounds - 1, r) || text == Version('B', kRounds - 1, r)) << r;
  }
}

// Every record of a full file with texts of every length, one bad length among them and
// something other than 0 in every byte a text leaves over.
std::string FullShelfImage() {
  std::string image(static_cast<size_t>(kLastRecord) * kRecordSize, '\xEE');
  for (int r = 1; r <= kLastRecord; ++r) {
    const size_t at = static_cast<size_t>(r - 1) * kRecordSize;
    const size_t n = static_cast<size_t>(r * 37) % (kMaxRecordText + 1);
    image[at] = static_cast<char>(n);
    image[at + 1] = 0;
    for (size_t i = 0; i < n; ++i) image[at + 2 + i] = static_cast<char>(1 + (r * 7 + i) % 255);
  }
  // Bad as stored, yet a cut between its two length bytes leaves a good length of 5.
  image[(200 - 1) * kRecordSize + 1] = 1;
  return image;
}

void ExpectReadsAsStored(ShelfFile& shelf, const std::string& image, size_t length, int record) {
  const Stored expected = StoredIn(image, length, record);
  std::string text;
  const std::string error = ErrorOf([&] { text = shelf.ReadRecord(record); });
  EXPECT_EQ(error, expected.bad ? kBadRecordLength : kNoError)
      << "record " << record << " of " << length << " bytes";
  EXPECT_TRUE(text == expected.text) << "record " << record << " of " << length << " bytes";
}

// At every length the records around the cut, the first and the last are read; at every
// record boundary, and a byte after it, all of them.
TEST_F(FaultTest, FileCutAtEveryLengthReadsAsTheRecordLayoutSays) {
  const std::string image = FullShelfImage();
  PutFileBytes(kShelfFileName, image);
  for (size_t length = image.size() + 1; length-- > 0;) {
    ASSERT_EQ(::truncate(kShelfFileName, static_cast<off_t>(length)), 0);
    ShelfFile shelf(FileAccess::Read);
    const int cut = static_cast<int>(length / kRecordSize) + 1;
    if (length % kRecordSize == 0) {
      for (int r = 1; r <= kLastRecord + 1; ++r) ExpectReadsAsStored(shelf, image, length, r);
    } else {
      for (int r : {1, cut - 1, cut, cut + 1, kLastRecord}) {
        if (r >= 1) ExpectReadsAsStored(shelf, image, length, r);
      }
    }
    if (HasFailure()) return;
  }
}

}  // namespace
