// SPDX-License-Identifier: GPL-2.0-or-later
// The shelf tool, run as its users run it: a process in the shelf's directory, with its
// exit status, its output and the shelf file it leaves.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "quirdex_run.h"
#include "scratch_dir.h"
#include "shelffile/shelffile.h"

namespace fs = std::filesystem;
using machine::FileAccess;

namespace {

using Writes = std::vector<std::pair<int32_t, std::string>>;

// The records written in one opening for writing, as TomeRack writes them.
void Write(const Writes& writes) {
  ShelfFile file(FileAccess::Write);
  for (const auto& [record, text] : writes) file.WriteRecord(record, text);
  file.Close();
}

// The configuration editor storing slot k: records 4k to 4k + 3 in one opening.
void EditorStores(int slot, const std::string& name, const std::string& drive,
                  const std::string& directory, const std::string& command) {
  Write({{NameRecord(slot), name},
         {DriveRecord(slot), drive},
         {DirectoryRecord(slot), directory},
         {CommandRecord(slot), command}});
}

// A shelf in use: home records, a code, slots with bytes 0 and above 127, and texts
// that a shorter one overwrote.
void UsedShelf() {
  Write({{kHomeDriveRecord, "C"}, {kHomeDirRecord, "\\home\\me\\tomerack"}});
  Write({{kAccessCodeRecord, "\xe9"}});
  EditorStores(1, "WORD", "C", "home\\me\\wp", "wp.exe");
  EditorStores(2, std::string("N\0\xff\x80", 4), "C", "a long directory", "\x01\x7f\"\\");
  EditorStores(2, std::string("N\0\xff\x80", 4), "C", "short", "\x01\x7f\"\\");
  EditorStores(45, "GAME", "", "", "\xb0\xb1\xb2");
}

// A JSON object of n distinct keys.
std::string ManyKeys(int n) {
  std::string json = "{";
  for (int i = 0; i < n; ++i) json += (i == 0 ? "\"k" : ",\"k") + std::to_string(i) + "\": 1";
  return json + "}";
}

// More than any shelf's export can be.
constexpr size_t kMaxJson = size_t{4} << 20;

const std::string kLongest(kMaxRecordText, 'x');
const std::string kTooLong(kMaxRecordText + 1, 'x');

}  // namespace

using QuirdexTest = ScratchDirTest;

TEST_F(QuirdexTest, ExportThenImportGivesTheSameFileByteForByte) {
  const std::vector<std::function<void()>> shelves = {
      UsedShelf,
      // The first start of TomeRack: records 1 and 2 only.
      [] {
        Write({{kHomeDriveRecord, "C"}, {kHomeDirRecord, "\\x"}});
      },
      // The last slot cleared by the editor: the file ends with an empty record 367.
      [] { EditorStores(91, "", "", "", ""); },
      [] { EditorStores(91, kLongest, kLongest, kLongest, kLongest); },
      [] { PutFileBytes(kShelfFileName, ""); },
  };
  for (size_t i = 0; i < shelves.size(); ++i) {
    SCOPED_TRACE("shelf " + std::to_string(i));
    fs::remove(kShelfFileName);
    shelves[i]();
    const std::string original = FileBytes(kShelfFileName);
    const Outcome exported = Quirdex({"export", "--include-code"});
    ASSERT_EQ(exported.status, kSuccess) << exported.err;
    PutFileBytes("shelf.json", exported.out);

    fs::remove(kShelfFileName);
    ASSERT_EQ(Quirdex({"import", "shelf.json"}).status, kSuccess);
    EXPECT_EQ(FileBytes(kShelfFileName), original) << "into a missing file";

    // Over a longer shelf with other texts, nothing of which may stay.
    EditorStores(91, kLongest, kLongest, kLongest, kLongest);
    Write({{5, kLongest}, {5, "y"}});
    ASSERT_EQ(Quirdex({"import", "shelf.json"}).status, kSuccess);
    EXPECT_EQ(FileBytes(kShelfFileName), original) << "over another shelf";
  }
}

TEST_F(QuirdexTest, ExportLeavesTheCodeOutUnlessAskedFor) {
  Write({{kAccessCodeRecord, "SECRET-OLD"}, {kAccessCodeRecord, "K"}});
  const Outcome exported = Quirdex({"export"});
  ASSERT_EQ(exported.status, kSuccess) << exported.err;
  EXPECT_EQ(exported.out.find("accessCode"), std::string::npos) << exported.out;
  EXPECT_EQ(exported.out.find("CRET-OLD"), std::string::npos) << exported.out;
  EXPECT_EQ(exported.out.find("\"K\""), std::string::npos) << exported.out;

  // Restored without it, the shelf has no code: it opens at once.
  PutFileBytes("shelf.json", exported.out);
  ASSERT_EQ(Quirdex({"import", "shelf.json"}).status, kSuccess);
  EXPECT_EQ(Quirdex({"check"}).status, kSuccess);
  EXPECT_NE(Quirdex({"export", "--include-code"}).out.find("\"accessCode\": \"\""),
            std::string::npos);
}

// Such a shelf never opens; its backup says so, since import will not restore that code.
TEST_F(QuirdexTest, ExportOfACodeNoKeyGivesWarnsOfIt) {
  Write({{kAccessCodeRecord, "ab"}});
  const Outcome exported = Quirdex({"export", "--include-code"});
  EXPECT_EQ(exported.status, kSuccess);
  EXPECT_NE(exported.err.find("not one key"), std::string::npos) << exported.err;
  EXPECT_EQ(Quirdex({"import", "-"}, exported.out).status, kUsageError);
  EXPECT_EQ(Quirdex({"export"}).err, "");
}

TEST_F(QuirdexTest, ExportWritesEachByteAsTheCharacterItShows) {
  EditorStores(3, std::string("A\0\xff\x82\x7f\x8e", 6), "", "", "");
  const Outcome exported = Quirdex({"export"});
  ASSERT_EQ(exported.status, kSuccess);
  EXPECT_NE(exported.out.find("\"name\": \"A\\u0000\u00a0\u00e9\\u007f\u00c4\""), std::string::npos)
      << exported.out;
}

TEST_F(QuirdexTest, ImportFillsAShelfFromAScript) {
  PutFileBytes("shelf.json", R"({"slots": [{"slot": 7, "name": "CALC", "command": "bc\u00e9"}]})");
  ASSERT_EQ(Quirdex({"import", "shelf.json"}).status, kSuccess);
  EXPECT_EQ(ReadShelfRecord(NameRecord(7)), "CALC");
  EXPECT_EQ(ReadShelfRecord(DriveRecord(7)), "");
  EXPECT_EQ(ReadShelfRecord(CommandRecord(7)), "bc\x82");
  EXPECT_EQ(ReadShelfRecord(NameRecord(6)), "");
  EXPECT_EQ(ReadShelfRecord(kAccessCodeRecord), "");
  EXPECT_EQ(FileBytes(kShelfFileName).size(), static_cast<size_t>(kLastRecord) * kRecordSize);

  // Earlier exports wrote each byte as the character of its value.
  ASSERT_EQ(Quirdex({"import", "--bytes", "shelf.json"}).status, kSuccess);
  EXPECT_EQ(ReadShelfRecord(CommandRecord(7)), "bc\xe9");

  const Outcome piped = Quirdex({"import", "-"}, R"({"slots": [{"slot": 8, "name": "PIPE"}]})");
  ASSERT_EQ(piped.status, kSuccess) << piped.err;
  EXPECT_EQ(ReadShelfRecord(NameRecord(8)), "PIPE");
  EXPECT_EQ(ReadShelfRecord(NameRecord(7)), "");
}

// The same shelf changed once by the editor and once by the tool must be the same file.
TEST_F(QuirdexTest, SetWritesWhatTheEditorWrites) {
  const struct {
    int slot;
    std::vector<std::string> options;
    std::string name, drive, directory, command;
  } cases[] = {
      {1, {"--name", "WP", "--drive", "D", "--dir", "x", "--command", "y"}, "WP", "D", "x", "y"},
      // Fields not given keep their values; the shorter texts leave bytes behind.
      {1, {"--name", "W"}, "W", "C", "home\\me\\wp", "wp.exe"},
      {2, {"--dir", "", "--command", "go"}, std::string("N\0\xff\x80", 4), "C", "", "go"},
      {45, {"--command", kLongest}, "GAME", "", "", kLongest},
      {91, {"--drive", "C"}, "", "C", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("slot " + std::to_string(c.slot) + " " + c.options[0]);
    fs::remove(kShelfFileName);
    UsedShelf();
    EditorStores(c.slot, c.name, c.drive, c.directory, c.command);
    const std::string expected = FileBytes(kShelfFileName);

    fs::remove(kShelfFileName);
    UsedShelf();
    std::vector<std::string> args{"set", std::to_string(c.slot)};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Outcome set = Quirdex(args);
    ASSERT_EQ(set.status, kSuccess) << set.err;
    EXPECT_EQ(FileBytes(kShelfFileName), expected);
  }
}

TEST_F(QuirdexTest, ClearStoresFourEmptyTextsAsTheEditorDoes) {
  UsedShelf();
  EditorStores(2, "", "", "", "");
  const std::string expected = FileBytes(kShelfFileName);
  fs::remove(kShelfFileName);
  UsedShelf();
  ASSERT_EQ(Quirdex({"clear", "2"}).status, kSuccess);
  EXPECT_EQ(FileBytes(kShelfFileName), expected);
}

TEST_F(QuirdexTest, ListAndShowPrintEveryByteReadably) {
  UsedShelf();
  const Outcome list = Quirdex({"list"});
  EXPECT_EQ(list.status, kSuccess);
  EXPECT_EQ(list.out,
            "1\t1\tWORD\tC\thome\\me\\wp\twp.exe\n"
            "2\t1\tN\u2400\u00a0\u00c7\tC\tshort\t\u2401\u2421\"\\\n"
            "45\t2\tGAME\t\t\t\u2591\u2592\u2593\n");
  const Outcome all = Quirdex({"list", "--all"});
  EXPECT_EQ(std::count(all.out.begin(), all.out.end(), '\n'), kSlots);
  EXPECT_NE(all.out.find("\n64\t5\t\t\t\t\n"), std::string::npos);

  const Outcome show = Quirdex({"show", "45"});
  EXPECT_EQ(show.status, kSuccess);
  EXPECT_EQ(
      show.out,
      "slot 45, shelf row 2\nname: GAME\ndrive: \ndirectory: \ncommand: \u2591\u2592\u2593\n");
  EXPECT_EQ(Quirdex({"show", "--bytes", "45"}).out,
            "slot 45, shelf row 2\nname: GAME\ndrive: \ndirectory: \ncommand: \xb0\xb1\xb2\n");
}

TEST_F(QuirdexTest, CodeIsSetFromTheTerminalAndNeverPrinted) {
  UsedShelf();
  const Outcome set = Quirdex({"code", "--set"}, "#\n");
  EXPECT_EQ(set.status, kSuccess);
  EXPECT_EQ(set.out + set.err, "");
  EXPECT_EQ(ReadShelfRecord(kAccessCodeRecord), "#");

  EXPECT_EQ(Quirdex({"code", "--clear"}).status, kSuccess);
  EXPECT_EQ(ReadShelfRecord(kAccessCodeRecord), "");
  EXPECT_EQ(Quirdex({"code", "--set"}, "\n").status, kSuccess);
  EXPECT_EQ(ReadShelfRecord(kAccessCodeRecord), "");
}

TEST_F(QuirdexTest, CodeTypedAtATerminalIsNotEchoed) {
  int terminal = -1;
  const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::execl(QUIRDEX, QUIRDEX, "code", "--set", nullptr);
    ::_exit(127);
  }
  std::string shown;
  char buffer[256];
  while (shown.find(": ") == std::string::npos) {
    const ssize_t got = ::read(terminal, buffer, sizeof buffer);
    ASSERT_GT(got, 0) << shown;
    shown.append(buffer, static_cast<size_t>(got));
  }
  ASSERT_EQ(::write(terminal, "Q\n", 2), 2);
  for (ssize_t got; (got = ::read(terminal, buffer, sizeof buffer)) > 0;) {
    shown.append(buffer, static_cast<size_t>(got));
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(terminal);
  EXPECT_EQ(WEXITSTATUS(status), kSuccess);
  EXPECT_EQ(shown.find('Q'), std::string::npos) << shown;
  EXPECT_EQ(ReadShelfRecord(kAccessCodeRecord), "Q");
}

TEST_F(QuirdexTest, FileNamesAShelfElsewhere) {
  fs::create_directory("backup");
  const Outcome set = Quirdex({"--file", "backup/OLD.ODF", "set", "4", "--name", "TAX"});
  ASSERT_EQ(set.status, kSuccess) << set.err;
  EXPECT_FALSE(fs::exists(kShelfFileName));
  fs::current_path("backup");
  fs::rename("OLD.ODF", kShelfFileName);
  EXPECT_EQ(ReadShelfRecord(NameRecord(4)), "TAX");
}

// The scratch directory as a book's directory: from the root, with backslashes.
std::string DosDirectory(const fs::path& directory) {
  std::string dos = directory.string().substr(1);
  std::ranges::replace(dos, '/', '\\');
  return dos;
}

TEST_F(QuirdexTest, CheckReportsWhatTomeRackWouldTripOver) {
  fs::create_directory("Games");
  const std::string here = DosDirectory(fs::current_path());
  Write({{kHomeDriveRecord, "C"}, {kHomeDirRecord, "\\" + here}});
  EditorStores(1, "LIST", "C", here + "\\games", "ls -l");
  EditorStores(2, "SHELL", "C", "", "cd /tmp && ls");
  EditorStores(3, "CD", "C", "", "CD\\tmp");
  EditorStores(45, "GAME", "C", here, "START.BAT");
  PutFileBytes("start.bat", "@echo\r\n");
  const Outcome sound = Quirdex({"check"});
  EXPECT_EQ(sound.status, kSuccess);
  EXPECT_EQ(sound.out, "");

  Write({{kAccessCodeRecord, "ab"}, {NameRecord(9), "A\tB"}});
  EditorStores(10, "TENLETTERS", "C", here + "\\nowhere", "ls");
  EditorStores(11, "X", "C", here, "no-such-program-here --help");
  EditorStores(12, "Y", "C\r", here, "ls\nrm -rf x");
  EditorStores(13, "Z", "D", here, "ls");
  EditorStores(14, "N", "C", here, std::string("ls\0x", 4));
  PutFileBytes("start.sh", "echo not executable\n");
  EditorStores(46, "WIDE", "C", here, "./start.sh");
  std::string bytes = FileBytes(kShelfFileName);
  bytes.resize(static_cast<size_t>(kLastRecord) * kRecordSize + 1);
  bytes[static_cast<size_t>(DriveRecord(9) - 1) * kRecordSize] = kMaxRecordText + 1;
  PutFileBytes(kShelfFileName, bytes);
  const Outcome faulty = Quirdex({"check"});
  EXPECT_EQ(faulty.status, kShelfError);
  EXPECT_EQ(
      faulty.out,
      "QUIRDEX.ODF: 46977 bytes, longer than 367 records\n"
      "record 3 (access code): not one key: the access gate can never open\n"
      "record 36 (slot 9 name): control character 9 at byte 2\n"
      "record 37 (slot 9 drive): Bad record length\n"
      "record 40 (slot 10 name): 10 letters, of which the spine shows 8\n"
      "record 42 (slot 10 directory): \"" +
          here +
          "\\nowhere\" does not exist on this machine\n"
          "record 47 (slot 11 command): \"no-such-program-here --help\": no such command or "
          "program on PATH\n"
          "record 49 (slot 12 drive): a line break at byte 2: TomeRack refuses to start it\n"
          "record 51 (slot 12 command): a line break at byte 3: TomeRack refuses to start it\n"
          "record 53 (slot 13 drive): \"D\" is no drive of this machine (only C is)\n"
          "record 59 (slot 14 command): a zero byte at byte 3: TomeRack refuses to start it\n"
          "record 184 (slot 46 name): 4 letters, of which the spine shows 3\n"
          "record 187 (slot 46 command): \"./start.sh\": no such command or program on PATH\n");
}

// A shelf in a directory that record 2 cannot name: check says what TomeRack writes there,
// and counts it no fault, for the books come back all the same.
TEST_F(QuirdexTest, CheckSaysWhereRecordTwoIsNotTheDirectorysName) {
  const std::string here = DosDirectory(fs::current_path());
  std::string deep = "deep";
  while (here.size() + deep.size() < 130) deep += "/" + std::string(40, 'd');
  const struct {
    std::string directory;
    std::string note;  // after what TomeRack writes
  } cases[] = {
      {"\xc5\x81ukasz", "\\" + here +
                            "\\Lukasz\", as close as code page 437 writes the "
                            "directory's name"},
      {deep, std::string("\\").append((here + "\\" + deep).substr(0, 125)) +
                 "\", the first 125 bytes of the directory's DOS form, which the record "
                 "cannot hold whole"},
      {"M\xc3\xbcsik", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.directory);
    fs::create_directories(c.directory);
    PutFileBytes(c.directory + "/" + kShelfFileName, "");
    std::string expected;
    if (!c.note.empty()) {
      expected = "record 2 (home directory): TomeRack writes \"" + c.note +
                 "; its books come back to the directory itself\n";
      std::ranges::replace(expected, '/', '\\');
    }
    const Outcome named = Quirdex({"--file", c.directory + "/" + kShelfFileName, "check"});
    EXPECT_EQ(named.status, kSuccess) << named.err;
    EXPECT_EQ(named.out, expected);
  }
}

TEST_F(QuirdexTest, RefusalsLeaveTheFileAsItWas) {
  const std::string tooLongJson = R"({"slots": [{"slot": 1, "name": ")" + kTooLong + R"("}]})";
  const struct {
    std::vector<std::string> args;
    std::string json;
    std::string input;
    int status;
    std::string message;
  } cases[] = {
      {{"show", "0"}, "", "", kUsageError, "not in range"},
      {{"show", "92"}, "", "", kUsageError, "not in range"},
      {{"set", "x", "--name", "A"}, "", "", kUsageError, "N"},
      {{"clear"}, "", "", kUsageError, "N is required"},
      {{}, "", "", kUsageError, "subcommand"},
      {{"shelve"}, "", "", kUsageError, "subcommand"},
      {{"list", "--everything"}, "", "", kUsageError, "--everything"},
      {{"code"}, "", "", kUsageError, "[--clear,--set]"},
      {{"code", "--clear", "--set"}, "", "", kUsageError, "excludes"},
      {{"code", "--set"}, "", "ab\n", kUsageError, "One key only"},
      {{"code", "--set"}, "", std::string("\0\n", 2), kUsageError, "One key only"},
      // Code 0 with the scan code of Esc, which no key gives.
      {{"code", "--set"}, "", std::string("\0\x01\n", 3), kUsageError, "One key only"},
      {{"code", "--set"}, "", "\xe2\x82\xac\n", kUsageError, "code page 437"},
      {{"code", "--set"}, "", "", kShelfError, "left as it was"},
      {{"code", "--set"}, "", "#", kShelfError, "left as it was"},
      {{"set", "1", "--name", "\xe2\x82\xac"}, "", "", kUsageError, "--name"},
      {{"set", "1", "--command", "a\nb"}, "", "", kUsageError, "line break"},
      {{"set", "1", "--dir", "a\rb"}, "", "", kUsageError, "line break"},
      {{"set", "1", "--name", kTooLong}, "", "", kUsageError, "slot 1 name: 127 bytes"},
      {{"set", "1", "--drive", "C", "--command", kTooLong},
       "",
       "",
       kUsageError,
       "slot 1 command: 127 bytes"},
      {{"import", "missing.json"}, "", "", kUsageError, "missing.json"},
      {{"import", "shelf.json"}, "{\"slots\": [", "", kUsageError, "bad JSON"},
      {{"import", "shelf.json"}, R"({"slot": []})", "", kUsageError, "unknown key \"slot\""},
      {{"import", "shelf.json"}, R"({"slots": [{"slot": 92}]})", "", kUsageError, "slot is"},
      {{"import", "shelf.json"},
       R"({"slots": [{"slot": 0, "drive": "D"}]})",
       "",
       kUsageError,
       "slot is"},
      {{"import", "shelf.json"}, R"({"slots": [{"slot": -1}]})", "", kUsageError, "slot is"},
      {{"import", "shelf.json"},
       R"({"slots": [{"slot": 1}, {"slot": 1}]})",
       "",
       kUsageError,
       "slot 1 given twice"},
      {{"import", "shelf.json"}, R"({"accessCode": "\u0100"})", "", kUsageError, "code page 437"},
      {{"import", "--bytes", "shelf.json"},
       R"({"accessCode": "\u0100"})",
       "",
       kUsageError,
       "above \\u00ff"},
      {{"import", "shelf.json"}, R"({"length": 1e999})", "", kUsageError, "number overflow"},
      {{"import", "shelf.json"}, R"({"length": 46977})", "", kUsageError, "length is not"},
      {{"import", "shelf.json"}, R"({"length": -1})", "", kUsageError, "length is not"},
      {{"import", "shelf.json"},
       R"({"length": 18446744073709551615})",
       "",
       kUsageError,
       "length is not"},
      {{"import", "shelf.json"}, R"({"length": 1.5})", "", kUsageError, "length is not"},
      {{"import", "shelf.json"}, R"({"accessCode": "ABC"})", "", kUsageError, "not one key"},
      {{"import", "shelf.json"},
       R"({"accessCode": "\u0000\u0001"})",
       "",
       kUsageError,
       "not one key"},
      {{"import", "shelf.json"},
       R"({"slots": [{"slot": 1, "slot": 2}]})",
       "",
       kUsageError,
       "\"slot\" twice"},
      {{"import", "shelf.json"}, R"({"length": 1, "length": 1})", "", kUsageError, "twice"},
      {{"import", "shelf.json"}, ManyKeys(100000), "", kUsageError, "members"},
      {{"import", "shelf.json"}, std::string(kMaxJson + 1, '['), "", kUsageError, "MiB"},
      {{"import", "shelf.json"}, std::string(1000, '['), "", kUsageError, "deeper"},
      {{"import", "shelf.json"}, "[]", "", kUsageError, "not an object"},
      {{"import", "shelf.json"},
       R"({"slots": [{"slot": 1, "name": "A"}], "length": 385})",
       "",
       kUsageError,
       "record 4 reaches past the length"},
      {{"import", "shelf.json"},
       R"({"length": 130, "accessCode": "A"})",
       "",
       kUsageError,
       "record 3 reaches past the length"},
      {{"import", "shelf.json"}, tooLongJson, "", kUsageError, "slot 1 name: 127 bytes"},
      {{"import", "shelf.json"},
       R"({"slots": [{"slot": 1, "name": "A"}], "leftover": {"4": ")" + kLongest + R"("}})",
       "",
       kUsageError,
       "leftover \"4\": 127 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE((c.args.empty() ? "no command" : c.args[0]) + " " + c.json);
    fs::remove(kShelfFileName);
    UsedShelf();
    const std::string before = FileBytes(kShelfFileName);
    if (!c.json.empty()) PutFileBytes("shelf.json", c.json);
    const Outcome outcome = Quirdex(c.args, c.input);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    EXPECT_EQ(FileBytes(kShelfFileName), before);
  }
}

TEST_F(QuirdexTest, ShelfFileErrorsEndWithTheSystemsMessage) {
  const std::vector<std::string> reading[] = {{"list"}, {"show", "1"}, {"export"}, {"check"}};
  for (const auto& args : reading) {
    SCOPED_TRACE(args[0]);
    const Outcome missing = Quirdex(args);
    EXPECT_EQ(missing.status, kShelfError);
    EXPECT_EQ(missing.err, "quirdex: File not found\n");
    EXPECT_FALSE(fs::exists(kShelfFileName)) << "a reading command created the file";
  }

  fs::create_directory(kShelfFileName);
  const Outcome directory = Quirdex({"show", "1"});
  EXPECT_EQ(directory.status, kShelfError);
  EXPECT_EQ(directory.err, "quirdex: Path/File access error\n");
  fs::remove(kShelfFileName);

  // A FIFO would hold the opening until a writer came: it is refused at once instead.
  ASSERT_EQ(::mkfifo(kShelfFileName, 0666), 0);
  const Outcome fifo = Quirdex({"list"});
  EXPECT_EQ(fifo.status, kShelfError);
  EXPECT_EQ(fifo.err, "quirdex: Path/File access error\n");
  fs::remove(kShelfFileName);

  UsedShelf();
  std::string bytes = FileBytes(kShelfFileName);
  bytes[static_cast<size_t>(NameRecord(1) - 1) * kRecordSize] = static_cast<char>(200);
  PutFileBytes(kShelfFileName, bytes);
  for (const auto& args : {std::vector<std::string>{"show", "1"}, {"export"}, {"set", "1"}}) {
    const Outcome badLength = Quirdex(args);
    EXPECT_EQ(badLength.status, kShelfError) << args[0];
    EXPECT_EQ(badLength.err, "quirdex: Bad record length\n") << args[0];
  }

  // TomeRack holding the file open for writing shuts out every reader.
  ShelfFile held(FileAccess::Write);
  const Outcome shared = Quirdex({"list"});
  EXPECT_EQ(shared.status, kShelfError);
  EXPECT_EQ(shared.err, "quirdex: Permission denied\n");
}

TEST_F(QuirdexTest, EveryCommandHasHelp) {
  for (const char* command :
       {"list", "show", "set", "clear", "code", "export", "import", "check"}) {
    const Outcome help = Quirdex({command, "--help"});
    EXPECT_EQ(help.status, kSuccess) << command;
    EXPECT_NE(help.out.find("Usage:"), std::string::npos) << command;
  }
  EXPECT_EQ(Quirdex({"--help"}).status, kSuccess);
}

TEST_F(QuirdexTest, OutputThatCannotBeWrittenIsAFailure) {
  UsedShelf();
  const auto toFullDisk = [] {
    const int full = ::open("/dev/full", O_WRONLY);
    ::dup2(full, STDOUT_FILENO);
  };
  const std::vector<std::string> commands[] = {
      {"list"}, {"list", "--all"}, {"show", "1"}, {"export"}, {"check"}, {"--help"}, {"--version"},
  };
  for (const auto& args : commands) {
    SCOPED_TRACE(args[0]);
    const Outcome outcome = Quirdex(args, "", toFullDisk);
    EXPECT_EQ(outcome.status, kShelfError);
    EXPECT_EQ(outcome.err, "quirdex: standard output: Disk full\n");
  }
}

// A file-size limit stands for a disk that fills up during the import.
TEST_F(QuirdexTest, ImportThatRunsOutOfRoomLeavesTheShelfAsItWas) {
  UsedShelf();
  const std::string exported = Quirdex({"export", "--include-code"}).out;
  EditorStores(3, "OTHER", "D", "elsewhere", "other");
  const std::string before = FileBytes(kShelfFileName);
  // The limit holds for the tool's messages too, which need a few bytes.
  for (const rlim_t limit :
       {rlim_t{100}, rlim_t{200}, rlim_t{4096}, static_cast<rlim_t>(before.size() - 1)}) {
    SCOPED_TRACE(limit);
    const Outcome outcome = Quirdex({"import", "-"}, exported, [limit] { LimitFileSize(limit); });
    EXPECT_EQ(outcome.status, kShelfError);
    EXPECT_EQ(outcome.err, "quirdex: Disk full\n");
    EXPECT_EQ(FileBytes(kShelfFileName), before);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(".")) left.push_back(entry.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{kShelfFileName});
  }
}

// TomeRack's own "Disk full" can end a write anywhere, inside a text or its length. (Cut
// inside a code, the code would be one no key gives, which import refuses.)
TEST_F(QuirdexTest, ExportOfAFileCutAnywhereImportsByteForByte) {
  Write({{kHomeDriveRecord, "C"}, {kHomeDirRecord, "\\a long home directory"}});
  Write({{kHomeDirRecord, "\\x"}, {kAccessCodeRecord, "\x82"}});
  Write({{kAccessCodeRecord, ""}});
  Write({{NameRecord(1), std::string("N\0M", 3)}});
  const std::string whole = FileBytes(kShelfFileName);
  for (size_t length = 0; length <= whole.size(); ++length) {
    SCOPED_TRACE(length);
    const std::string cut = whole.substr(0, length);
    PutFileBytes(kShelfFileName, cut);
    const Outcome exported = Quirdex({"export", "--include-code"});
    ASSERT_EQ(exported.status, kSuccess) << exported.err;
    PutFileBytes(kShelfFileName, whole);
    const Outcome imported = Quirdex({"import", "-"}, exported.out);
    ASSERT_EQ(imported.status, kSuccess) << imported.err;
    ASSERT_EQ(FileBytes(kShelfFileName), cut);
  }
}

TEST_F(QuirdexTest, ImportKeepsThePermissionsAndWaitsForNoReader) {
  UsedShelf();
  const std::string exported = Quirdex({"export"}).out;
  fs::permissions(kShelfFileName,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const std::string before = FileBytes(kShelfFileName);
  {
    ShelfFile reading(FileAccess::Read);
    const Outcome shut = Quirdex({"import", "-"}, exported);
    EXPECT_EQ(shut.status, kShelfError);
    EXPECT_EQ(shut.err, "quirdex: Permission denied\n");
    EXPECT_EQ(FileBytes(kShelfFileName), before);
  }
  ASSERT_EQ(Quirdex({"import", "-"}, exported).status, kSuccess);
  EXPECT_EQ(fs::status(kShelfFileName).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(ReadShelfRecord(kAccessCodeRecord), "");
}

// TomeRack follows a symlinked shelf, so that it can live elsewhere; so does the import.
TEST_F(QuirdexTest, ImportIntoASymlinkedShelfReplacesTheFileItNames) {
  fs::create_directory("elsewhere");
  fs::current_path("elsewhere");
  UsedShelf();
  fs::current_path("..");
  fs::create_symlink("elsewhere/QUIRDEX.ODF", kShelfFileName);
  const Outcome imported = Quirdex({"import", "-"}, R"({"slots": [{"slot": 5, "name": "NEW"}]})");
  ASSERT_EQ(imported.status, kSuccess) << imported.err;
  EXPECT_TRUE(fs::is_symlink(kShelfFileName));
  EXPECT_EQ(ReadShelfRecord(NameRecord(5)), "NEW");
  EXPECT_EQ(ReadShelfRecord(NameRecord(1)), "");
  std::vector<std::string> beside;
  for (const auto& entry : fs::directory_iterator("elsewhere")) {
    beside.push_back(entry.path().filename());
  }
  EXPECT_EQ(beside, std::vector<std::string>{kShelfFileName});
}

TEST_F(QuirdexTest, PathsThatCannotBeReachedEndWithAMessage) {
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::others_exec | fs::perms::others_read);
  fs::create_directory("locked");
  Write({{NameRecord(1), "A"}});
  fs::copy_file(kShelfFileName, "locked/QUIRDEX.ODF");
  fs::permissions("locked", fs::perms::none);
  PutFileBytes("shelf.json", "{}");
  fs::permissions("shelf.json", fs::perms::all);
  const std::string longName(300, 'x');
  const std::vector<std::string> commands[] = {
      {"list"},
      {"show", "1"},
      {"export"},
      {"check"},
      {"set", "1", "--name", "B"},
      {"clear", "1"},
      {"code", "--clear"},
      {"import", "shelf.json"},
  };
  for (const std::string& file : {std::string("locked/QUIRDEX.ODF"), longName}) {
    for (const auto& args : commands) {
      SCOPED_TRACE(file.substr(0, 10) + " " + args[0]);
      std::vector<std::string> withFile{"--file", file};
      withFile.insert(withFile.end(), args.begin(), args.end());
      const Outcome outcome = Quirdex(withFile, "", BecomeOrdinaryUser);
      EXPECT_EQ(outcome.status, kShelfError);
      EXPECT_EQ(outcome.err, "quirdex: Path/File access error\n");
    }
  }
  fs::permissions("locked", fs::perms::owner_all);
  EXPECT_EQ(FileBytes("locked/QUIRDEX.ODF"), FileBytes(kShelfFileName));
}

TEST_F(QuirdexTest, TextsAreUtf8AtTheTerminalAndCodePage437InTheFile) {
  ASSERT_EQ(Quirdex({"set", "3", "--name", "KÄSE", "--dir", "α\\ß"}).status, kSuccess);
  EXPECT_EQ(ReadShelfRecord(NameRecord(3)), "K\x8eSE");
  EXPECT_EQ(ReadShelfRecord(DirectoryRecord(3)), "\xe0\\\xe1");
  EXPECT_EQ(Quirdex({"list"}).out, "3\t1\tKÄSE\t\tα\\ß\t\n");
  EXPECT_NE(Quirdex({"export"}).out.find("\"name\": \"KÄSE\""), std::string::npos);

  ASSERT_EQ(Quirdex({"set", "4", "--bytes", "--name", "K\x8eSE\x01"}).status, kSuccess);
  EXPECT_EQ(ReadShelfRecord(NameRecord(4)), "K\x8eSE\x01");
  const std::string shown = "slot 4, shelf row 1\nname: KÄSE␁\n";
  EXPECT_EQ(Quirdex({"show", "4"}).out.substr(0, shown.size()), shown);

  ASSERT_EQ(Quirdex({"code", "--set"}, "é\n").status, kSuccess);
  EXPECT_EQ(ReadShelfRecord(kAccessCodeRecord), "\x82");
  ASSERT_EQ(Quirdex({"code", "--set", "--bytes"}, "\xe9\n").status, kSuccess);
  EXPECT_EQ(ReadShelfRecord(kAccessCodeRecord), "\xe9");
  // F1: code 0 and its scan code.
  ASSERT_EQ(Quirdex({"code", "--set"}, std::string("\0\x3b\n", 3)).status, kSuccess);
  EXPECT_EQ(ReadShelfRecord(kAccessCodeRecord), std::string("\0\x3b", 2));
}

// A tab and the three characters "<9>" differ in the list as on the spine.
TEST_F(QuirdexTest, ListShowsControlBytesDistinctly) {
  EditorStores(1, "a\tb", "", "", "");
  EditorStores(2, "a<9>b", "", "", "");
  EXPECT_EQ(Quirdex({"list"}).out, "1\t1\ta␉b\t\t\t\n2\t1\ta<9>b\t\t\t\n");
}

TEST_F(QuirdexTest, CommandLineOfALinuxTool) {
  for (const char* flag : {"--version", "-V"}) {
    const Outcome version = Quirdex({flag});
    EXPECT_EQ(version.status, kSuccess);
    EXPECT_EQ(version.out, std::string("quirdex ") + TOMERACK_VERSION + "\n");
  }
  const Outcome misspelt = Quirdex({"--file", "x.odf", "lsit"});
  EXPECT_EQ(misspelt.status, kUsageError);
  EXPECT_EQ(misspelt.err,
            "quirdex: \"lsit\" is no subcommand; the subcommands are list, show, set, clear, "
            "code, export, import, check, apps, add\n");
  EXPECT_FALSE(fs::exists("x.odf"));
}

// What bash offers after the words typed so far, with the installed completion.
std::string Completions(const std::string& typed) {
  const std::string script = "source " TOMERACK_SOURCE_DIR
                             "/programs/quirdex/quirdex.bash; "
                             "COMP_WORDS=(" +
                             typed +
                             "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); "
                             "_quirdex; echo \"${COMPREPLY[*]}\"";
  PutFileBytes("complete.sh", script);
  FILE* bash = ::popen("bash complete.sh", "r");
  std::string offered;
  char buffer[256];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, bash)) > 0;)
    offered.append(buffer, got);
  ::pclose(bash);
  return offered;
}

TEST_F(QuirdexTest, BashCompletesSubcommandsOptionsAndFiles) {
  // The subcommands as the tool itself lists them.
  const std::string err = Quirdex({"lsit"}).err;
  std::string subcommands = err.substr(err.find("are ") + 4);
  subcommands.erase(subcommands.find('\n'));
  std::erase(subcommands, ',');
  PutFileBytes("shelf.json", "{}");
  const struct {
    std::string typed, offered;
  } cases[] = {
      {"quirdex ''", subcommands + " --file --user --help --version\n"},
      {"quirdex --file x.odf s", "show set\n"},
      {"quirdex set 3 --d", "--drive --dir\n"},
      {"quirdex code --", "--clear --set --bytes --help\n"},
      {"quirdex import sh", "shelf.json\n"},
      {"quirdex --file sh", "shelf.json\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Completions(c.typed), c.offered) << c.typed;
}

// The length is the file's, also where it ends inside a record or a record's length.
TEST_F(QuirdexTest, ImportMakesTheFileExactlyAsLongAsItsLength) {
  using namespace std::string_literals;
  const struct {
    std::string json;
    std::string file;
  } cases[] = {
      {R"({"length": 0})", ""},
      {R"({"length": 129})", std::string(129, '\0')},
      // Cut after the length of a text of one byte, and inside that length.
      {R"({"length": 130, "homeDirectory": "\u0000"})", std::string(128, '\0') + "\x01\0"s},
      {R"({"length": 129, "homeDirectory": "\u0000"})", std::string(128, '\0') + "\x01"s},
      {R"({"length": 2, "homeDrive": "\u0000\u0000"})", "\x02\0"s},
      {R"({"length": 5, "homeDrive": "C", "leftover": {"1": "\u0000D"}})", "\x01\0C\0D"s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    fs::remove(kShelfFileName);
    const Outcome imported = Quirdex({"import", "-"}, c.json);
    ASSERT_EQ(imported.status, kSuccess) << imported.err;
    EXPECT_EQ(FileBytes(kShelfFileName), c.file);
  }
}
