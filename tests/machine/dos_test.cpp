// SPDX-License-Identifier: GPL-2.0-or-later
#include "dos/dos.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "scratch_dir.h"

namespace fs = std::filesystem;
using machine::FileAccess;
using machine::RandomFile;
using machine::TextFile;

namespace {

constexpr char kName[] = "QUIRDEX.ODF";
std::string Bytes(const uint8_t* data, size_t n) {
  return std::string(reinterpret_cast<const char*>(data), n);
}

const uint8_t* Data(const std::string& text) {
  return reinterpret_cast<const uint8_t*>(text.data());
}

const char* AccessName(FileAccess access) {
  return access == FileAccess::Read ? "reading" : "writing";
}

}  // namespace

using CurrentDirectoryTest = ScratchDirTest;

TEST_F(CurrentDirectoryTest, GivesTheHostDirectoryInDosForm) {
  fs::create_directories("Books/Old Ones");
  fs::current_path("Books/Old Ones");
  std::string expected = fs::canonical(dir_).string().substr(1) + "\\Books\\Old Ones";
  std::replace(expected.begin(), expected.end(), '/', '\\');

  std::string path;
  ASSERT_TRUE(machine::CurrentDirectory(0, path));
  EXPECT_EQ(path, expected);
}

TEST_F(CurrentDirectoryTest, KnowsOnlyTheCurrentDriveAndDriveC) {
  const struct {
    int drive;
    bool known;
  } cases[] = {{0, true}, {3, true}, {1, false}, {2, false}, {4, false}, {26, false}};
  for (const auto& c : cases) {
    std::string path;
    EXPECT_EQ(machine::CurrentDirectory(c.drive, path), c.known) << "drive " << c.drive;
  }
}

TEST_F(CurrentDirectoryTest, RootOfDriveCIsTheEmptyPath) {
  fs::current_path("/");
  std::string path = "stale";
  ASSERT_TRUE(machine::CurrentDirectory(0, path));
  EXPECT_EQ(path, "");
  EXPECT_EQ(machine::CurrentDrive(), machine::kDriveC);
}

// Makes and enters a directory whose DOS form is exactly length bytes long.
void EnterDirectoryOfLength(const fs::path& base, size_t length) {
  std::string path = fs::canonical(base).string();
  ASSERT_LE(path.size() + 1, length) << "scratch directory too deep for the test";
  while (path.size() - 1 < length) {
    const size_t left = length - (path.size() - 1);
    path.append("/").append(left <= 101 ? left - 1 : 50, 'd');
  }
  fs::create_directories(path);
  fs::current_path(path);
}

// A longer directory gives what record 2 holds of it, and says so.
TEST_F(CurrentDirectoryTest, FitsRecordTwoOrIsCut) {
  using machine::DirectoryFault;
  const struct {
    size_t length;
    DirectoryFault fault;
  } cases[] = {{machine::kMaxDirectory, DirectoryFault::None},
               {machine::kMaxDirectory + 1, DirectoryFault::TooLong},
               {machine::kMaxDirectory + 40, DirectoryFault::TooLong}};
  for (const auto& c : cases) {
    EnterDirectoryOfLength(dir_, c.length);
    std::string path;
    DirectoryFault fault;
    EXPECT_TRUE(machine::CurrentDirectory(0, path, fault)) << c.length << " bytes";
    EXPECT_EQ(fault, c.fault) << c.length << " bytes";
    EXPECT_EQ(path.size(), machine::kMaxDirectory) << c.length << " bytes";
  }
}

// A name DOS cannot write is given as close as code page 437 comes, as the console shows
// it: a letter for a letter with a mark, "?" where nothing is close and in place of what no
// DOS name holds, so that the form never holds a separator or a line break of its own.
TEST_F(CurrentDirectoryTest, HostNamesAreCodePage437OrTheirClosestForm) {
  using machine::DirectoryFault;
  const struct {
    const char* name;
    const char* dosName;  // the last name of the path
    DirectoryFault fault;
  } cases[] = {
      {"M\xc3\xbcsik", "M\x81sik", DirectoryFault::None},
      {"end ", "end ", DirectoryFault::None},
      {"\xc5\x81\xc3\xb3\x64\xc5\xba", "L\xa2\x64z", DirectoryFault::NoCodePage},  // Łódź
      {"\xd0\xb4\xd0\xbc", "??", DirectoryFault::NoCodePage},
      {"\xe6\x97\xa5", "?", DirectoryFault::NoCodePage},
      {"bad\xff", "bad?", DirectoryFault::NoCodePage},
      {"a\\b", "a?b", DirectoryFault::Backslash},
      {"line\nbreak", "line?break", DirectoryFault::Backslash},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::current_path(dir_);
    fs::create_directory(c.name);
    fs::current_path(c.name);
    std::string path = "stale";
    DirectoryFault fault;
    EXPECT_TRUE(machine::CurrentDirectory(0, path, fault));
    EXPECT_EQ(fault, c.fault);
    EXPECT_EQ(path.substr(path.rfind('\\') + 1), c.dosName);
  }
}

using RandomFileTest = ScratchDirTest;

TEST_F(RandomFileTest, MissingFileIsCreatedEmptyForEitherAccess) {
  for (FileAccess access : {FileAccess::Read, FileAccess::Write}) {
    SCOPED_TRACE(AccessName(access));
    fs::remove(kName);
    RandomFile file(kName, access);
    ASSERT_TRUE(fs::exists(kName));
    EXPECT_EQ(fs::file_size(kName), 0u);
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat st;
  ASSERT_EQ(::stat(kName, &st), 0);
  // The owner's alone: the shelf holds the access code.
  EXPECT_EQ(st.st_mode & 0777, 0600 & ~mask);
}

TEST_F(RandomFileTest, BytesBeyondTheEndReadAsZero) {
  PutFileBytes(kName, "abc");
  RandomFile file(kName, FileAccess::Read);
  const struct {
    int64_t offset;
    std::string expected;
  } cases[] = {
      {0, "abc"}, {1, std::string("bc\0\0\0", 5)}, {3, std::string(4, '\0')}, {5000, "\0\0"}};
  for (const auto& c : cases) {
    std::vector<uint8_t> out(c.expected.size(), 0xFF);
    file.Read(c.offset, out.data(), out.size());
    EXPECT_EQ(Bytes(out.data(), out.size()), c.expected) << "offset " << c.offset;
  }
}

TEST_F(RandomFileTest, WritePastTheEndLeavesZerosBetween) {
  PutFileBytes(kName, "ab");
  {
    RandomFile file(kName, FileAccess::Write);
    file.Write(1, Data("XY"), 2);
    file.Write(6, Data("z"), 1);
  }
  EXPECT_EQ(FileBytes(kName), std::string("aXY\0\0\0z", 7));
}

TEST_F(RandomFileTest, CloseIsIdempotentAndReleasesTheSharing) {
  RandomFile reader(kName, FileAccess::Read);
  reader.Close();
  reader.Close();
  EXPECT_EQ(InChild([] { RandomFile writer(kName, FileAccess::Write); }), kNoError);
}

TEST_F(RandomFileTest, RefusedOpeningLeavesNoDescriptorOpen) {
  RandomFile reader(kName, FileAccess::Read);
  const size_t before = OpenDescriptors();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ErrorOf([] { RandomFile writer(kName, FileAccess::Write); }), "Permission denied");
  }
  EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(RandomFileTest, SharingAgainstAnotherProcess) {
  const struct {
    FileAccess held;
    FileAccess wanted;
    const char* expected;
  } cases[] = {
      {FileAccess::Read, FileAccess::Read, kNoError},
      {FileAccess::Write, FileAccess::Write, kNoError},
      {FileAccess::Read, FileAccess::Write, "Permission denied"},
      {FileAccess::Write, FileAccess::Read, "Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(AccessName(c.held)) + " held, " + AccessName(c.wanted) + " asked");
    RandomFile held(kName, c.held);
    EXPECT_EQ(InChild([&] { RandomFile other(kName, c.wanted); }), c.expected);
  }
}

// Children that open the file at the same moment and hold it until all have reported.
class RacingOpenings {
 public:
  RacingOpenings() {
    if (::pipe(go_) != 0 || ::pipe(release_) != 0 || ::pipe(report_) != 0) {
      throw std::runtime_error("pipe");
    }
  }
  ~RacingOpenings() {
    for (int fd : {go_[0], go_[1], release_[0], release_[1], report_[0], report_[1]}) {
      if (fd >= 0) ::close(fd);
    }
  }

  void Start(FileAccess access) {
    if (::fork() != 0) return;
    ::close(go_[1]);
    ::close(release_[1]);
    char byte;
    while (::read(go_[0], &byte, 1) > 0) {
    }
    std::unique_ptr<RandomFile> file;
    const bool in =
        ErrorOf([&] { file = std::make_unique<RandomFile>(kName, access); }) == kNoError;
    const char report = access == FileAccess::Read ? (in ? 'R' : 'r') : (in ? 'W' : 'w');
    if (::write(report_[1], &report, 1) != 1) ::_exit(1);
    while (::read(release_[0], &byte, 1) > 0) {
    }
    ::_exit(0);
  }

  // Lets the children run and gives their reports once every one has its opening.
  std::string Reports(size_t children) {
    CloseEnd(go_[1]);
    std::string reports;
    char report;
    while (reports.size() < children && ::read(report_[0], &report, 1) == 1) reports += report;
    CloseEnd(release_[1]);
    while (::wait(nullptr) > 0) {
    }
    return reports;
  }

 private:
  static void CloseEnd(int& fd) {
    ::close(fd);
    fd = -1;
  }

  int go_[2];
  int release_[2];
  int report_[2];
};

TEST_F(RandomFileTest, RacingReaderAndWriterNeverBothGetIn) {
  constexpr int kRounds = 30;
  constexpr int kChildren = 6;
  RandomFile(kName, FileAccess::Read).Close();
  for (int round = 0; round < kRounds; ++round) {
    RacingOpenings race;
    for (int i = 0; i < kChildren; ++i) race.Start(i % 2 ? FileAccess::Write : FileAccess::Read);
    const std::string reports = race.Reports(kChildren);
    ASSERT_EQ(reports.size(), static_cast<size_t>(kChildren));
    EXPECT_FALSE(reports.find('R') != std::string::npos && reports.find('W') != std::string::npos)
        << "round " << round << ": " << reports;
  }
}

TEST_F(RandomFileTest, RefusedAccess) {
  const struct {
    const char* situation;
    std::function<void()> setup;
    std::function<void()> open;
    const char* expected;
  } cases[] = {
      {"read-only file opened for writing",
       [] {
         PutFileBytes(kName, "x");
         fs::permissions(kName,
                         fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         if (::geteuid() == 0 && ::chown(kName, kNobody, kNobody) != 0) FAIL() << "chown";
       },
       [] { RandomFile file(kName, FileAccess::Write); }, "Path/File access error"},
      {"read-only file opened for reading", [] {}, [] { RandomFile file(kName, FileAccess::Read); },
       kNoError},
      {"read-only file as a text file", [] {}, [] { TextFile file(kName); },
       "Path/File access error"},
      {"directory opened for reading", [] { fs::create_directory("BOOKS"); },
       [] { RandomFile file("BOOKS", FileAccess::Read); }, "Path/File access error"},
      {"directory opened for writing", [] {}, [] { RandomFile file("BOOKS", FileAccess::Write); },
       "Path/File access error"},
      {"missing file in a read-only directory",
       [&] {
         fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec |
                                   fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
       },
       [] { RandomFile file("NEW.ODF", FileAccess::Read); }, "Path/File access error"},
  };
  fs::permissions(dir_, fs::perms::all);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.situation);
    c.setup();
    EXPECT_EQ(InChild([&] {
                BecomeOrdinaryUser();
                c.open();
              }),
              c.expected);
  }
  EXPECT_EQ(FileBytes(kName), "x");
  EXPECT_FALSE(fs::exists("NEW.ODF"));
}

TEST_F(RandomFileTest, NoDescriptorLeftIsTooManyFiles) {
  PutFileBytes("OLD.ODF", "");
  for (const char* name : {"OLD.ODF", "NEW.ODF"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(InChild([&] {
                const rlimit few{16, 16};
                if (::setrlimit(RLIMIT_NOFILE, &few) != 0) throw std::runtime_error("setrlimit");
                while (::open("/dev/null", O_RDONLY) >= 0) {
                }
                RandomFile file(name, FileAccess::Write);
              }),
              "Too many files");
  }
}

TEST_F(RandomFileTest, FileSizeLimitIsDiskFull) {
  constexpr rlim_t kLimit = 100;
  const std::string data(150, 'd');
  const struct {
    int64_t offset;
    std::string stored;
  } cases[] = {{0, std::string(kLimit, 'd')}, {200, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    fs::remove(kName);
    EXPECT_EQ(InChild([&] {
                LimitFileSize(kLimit);
                RandomFile file(kName, FileAccess::Write);
                file.Write(c.offset, Data(data), data.size());
              }),
              "Disk full");
    EXPECT_EQ(FileBytes(kName), c.stored);
  }
}

// A shelf file that is a symlink to a regular file is followed: users keep settings as
// links. A dangling one is not followed to make its target, and only a regular file at
// the end is a shelf file: a FIFO, socket or device is refused at once, without waiting.
TEST_F(RandomFileTest, OnlyARegularFileBehindTheNameIsOpened) {
  const struct {
    const char* situation;
    std::function<void()> setup;
    const char* expected;
  } cases[] = {
      {"symlink to a shelf file",
       [] {
         PutFileBytes("kept.odf", "abc");
         fs::create_symlink("kept.odf", kName);
       },
       kNoError},
      {"dangling symlink", [] { fs::create_symlink("nowhere", kName); }, "Path/File access error"},
      {"FIFO", [] { ASSERT_EQ(::mkfifo(kName, 0666), 0); }, "Path/File access error"},
      {"device", [] { fs::create_symlink("/dev/zero", kName); }, "Path/File access error"},
      {"socket",
       [] {
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::strcpy(address.sun_path, kName);
         ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         ::close(fd);
       },
       "Path/File access error"},
  };
  for (const auto& c : cases) {
    for (FileAccess access : {FileAccess::Read, FileAccess::Write}) {
      SCOPED_TRACE(std::string(c.situation) + ", " + AccessName(access));
      fs::remove(kName);
      fs::remove("kept.odf");
      c.setup();
      EXPECT_EQ(ErrorOf([&] { RandomFile file(kName, access); }), c.expected);
      EXPECT_FALSE(fs::exists("nowhere"));
    }
  }
}

using TextFileTest = ScratchDirTest;

TEST_F(TextFileTest, EmptiesTheFileAndEndsEachLineWithCrLf) {
  PutFileBytes("QUIRDEX.BAT", std::string(200, 'o'));
  TextFile file("QUIRDEX.BAT");
  file.WriteLine("@C:");
  file.WriteLine("");
  file.WriteLine("@CD\\GAMES");
  file.Close();
  file.Close();
  EXPECT_EQ(FileBytes("QUIRDEX.BAT"), "@C:\r\n\r\n@CD\\GAMES\r\n");
}

// The lines take the file's place only whole: a write that fails leaves the file as it
// was, and no draft behind.
TEST_F(TextFileTest, FileSizeLimitIsDiskFullAndLeavesTheFileAsItWas) {
  PutFileBytes("QUIRDEX.BAT", "old");
  EXPECT_EQ(InChild([] {
              LimitFileSize(6);
              TextFile file("QUIRDEX.BAT");
              file.WriteLine("@C:");
              file.WriteLine("@CD\\GAMES");
            }),
            "Disk full");
  EXPECT_EQ(FileBytes("QUIRDEX.BAT"), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

TEST_F(TextFileTest, AbandonedFileStaysAsItWas) {
  PutFileBytes("QUIRDEX.BAT", "old");
  {
    TextFile file("QUIRDEX.BAT");
    file.WriteLine("@C:");
  }
  EXPECT_EQ(FileBytes("QUIRDEX.BAT"), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

// Generated lines never go through a symlink: the link is replaced by a regular file and
// its target, there or not, stays untouched. Other kinds of file are refused at once.
TEST_F(TextFileTest, SymlinkIsReplacedAndOtherKindsAreRefused) {
  const struct {
    const char* situation;
    std::function<void()> setup;
    const char* expected;
  } cases[] = {
      {"symlink to a file elsewhere",
       [] {
         PutFileBytes("elsewhere", "keep");
         fs::create_symlink("elsewhere", "QUIRDEX.BAT");
       },
       kNoError},
      {"dangling symlink", [] { fs::create_symlink("nowhere", "QUIRDEX.BAT"); }, kNoError},
      {"FIFO", [] { ASSERT_EQ(::mkfifo("QUIRDEX.BAT", 0666), 0); }, "Path/File access error"},
      {"directory", [] { fs::create_directory("QUIRDEX.BAT"); }, "Path/File access error"},
      {"device", [] { fs::create_symlink("/dev/null", "QUIRDEX.BAT"); }, kNoError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.situation);
    fs::remove_all("QUIRDEX.BAT");
    c.setup();
    const auto kind = fs::symlink_status("QUIRDEX.BAT").type();
    EXPECT_EQ(ErrorOf([] {
                TextFile file("QUIRDEX.BAT");
                file.WriteLine("@C:");
                file.Close();
              }),
              c.expected);
    if (c.expected == kNoError) {
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("QUIRDEX.BAT")));
      EXPECT_EQ(FileBytes("QUIRDEX.BAT"), "@C:\r\n");
    } else {
      EXPECT_EQ(fs::symlink_status("QUIRDEX.BAT").type(), kind);
    }
    EXPECT_FALSE(fs::exists("nowhere"));
  }
  EXPECT_EQ(FileBytes("elsewhere"), "keep");
}
