// The shelf tool, run as its users run it: a process in the shelf's directory, with its
// exit status, its output and the shelf file it leaves.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "scratch_dir.h"
#include "shelffile/shelffile.h"

namespace fs = std::filesystem;
using platform::FileAccess;

namespace {

constexpr int kSuccess = 0;
constexpr int kShelfError = 1;
constexpr int kUsageError = 2;
constexpr char kBadRecordLength[] = "Bad record length";

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs quirdex in the current directory with input as its standard input.
Outcome Quirdex(const std::vector<std::string>& args, const std::string& input = "") {
  PutFileBytes(".stdin", input);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(::open(".stdin", O_RDONLY), STDIN_FILENO);
    ::dup2(::open(".stdout", O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
    ::dup2(::open(".stderr", O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
    std::vector<char*> argv{const_cast<char*>(QUIRDEX)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(QUIRDEX, argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  Outcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, FileBytes(".stdout"),
                  FileBytes(".stderr")};
  for (const char* name : {".stdin", ".stdout", ".stderr"}) fs::remove(name);
  return outcome;
}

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

TEST_F(QuirdexTest, ExportWritesBytesAsCharactersUpToU00ff) {
  EditorStores(3, std::string("A\0\xff", 3), "", "", "");
  const Outcome exported = Quirdex({"export"});
  ASSERT_EQ(exported.status, kSuccess);
  EXPECT_NE(exported.out.find(R"("name": "A\u0000\u00ff")"), std::string::npos) << exported.out;
}

TEST_F(QuirdexTest, ImportFillsAShelfFromAScript) {
  PutFileBytes("shelf.json", R"({"slots": [{"slot": 7, "name": "CALC", "command": "bc\u00e9"}]})");
  ASSERT_EQ(Quirdex({"import", "shelf.json"}).status, kSuccess);
  EXPECT_EQ(ReadShelfRecord(NameRecord(7)), "CALC");
  EXPECT_EQ(ReadShelfRecord(DriveRecord(7)), "");
  EXPECT_EQ(ReadShelfRecord(CommandRecord(7)), "bc\xe9");
  EXPECT_EQ(ReadShelfRecord(NameRecord(6)), "");
  EXPECT_EQ(ReadShelfRecord(kAccessCodeRecord), "");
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
            "2\t1\tN<0><255><128>\tC\tshort\t<1><127>\"\\\n"
            "45\t2\tGAME\t\t\t<176><177><178>\n");
  const Outcome all = Quirdex({"list", "--all"});
  EXPECT_EQ(std::count(all.out.begin(), all.out.end(), '\n'), kSlots);
  EXPECT_NE(all.out.find("\n64\t5\t\t\t\t\n"), std::string::npos);

  const Outcome show = Quirdex({"show", "45"});
  EXPECT_EQ(show.status, kSuccess);
  EXPECT_EQ(show.out,
            "slot 45, shelf row 2\nname: GAME\ndrive: \ndirectory: \ncommand: <176><177><178>\n");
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

TEST_F(QuirdexTest, CheckReportsWhatTomeRackWouldTripOver) {
  UsedShelf();
  EXPECT_EQ(Quirdex({"clear", "2"}).status, kSuccess);
  const Outcome sound = Quirdex({"check"});
  EXPECT_EQ(sound.status, kSuccess);
  EXPECT_EQ(sound.out, "");

  Write({{kAccessCodeRecord, "ab"}, {NameRecord(9), "A\tB"}});
  std::string bytes = FileBytes(kShelfFileName);
  bytes.resize(static_cast<size_t>(kLastRecord) * kRecordSize + 1);
  bytes[static_cast<size_t>(DriveRecord(9) - 1) * kRecordSize] = kMaxRecordText + 1;
  PutFileBytes(kShelfFileName, bytes);
  const Outcome faulty = Quirdex({"check"});
  EXPECT_EQ(faulty.status, kShelfError);
  EXPECT_EQ(faulty.out,
            "QUIRDEX.ODF: 46977 bytes, longer than 367 records\n"
            "record 3 (access code): not one key: the access gate can never open\n"
            "record 36 (slot 9 name): control character 9 at byte 2\n"
            "record 37 (slot 9 drive): Bad record length\n");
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
      {{"code", "--set"}, "", std::string(1, '\0'), kUsageError, "One key only"},
      {{"set", "1", "--name", kTooLong}, "", "", kShelfError, kBadRecordLength},
      {{"set", "1", "--drive", "C", "--command", kTooLong}, "", "", kShelfError, kBadRecordLength},
      {{"import", "missing.json"}, "", "", kUsageError, "missing.json"},
      {{"import", "shelf.json"}, "{\"slots\": [", "", kUsageError, "bad JSON"},
      {{"import", "shelf.json"}, R"({"slot": []})", "", kUsageError, "unknown key \"slot\""},
      {{"import", "shelf.json"}, R"({"slots": [{"slot": 92}]})", "", kUsageError, "slot is"},
      {{"import", "shelf.json"},
       R"({"slots": [{"slot": 1}, {"slot": 1}]})",
       "",
       kUsageError,
       "slot 1 given twice"},
      {{"import", "shelf.json"}, R"({"accessCode": "\u0100"})", "", kUsageError, "above \\u00ff"},
      {{"import", "shelf.json"},
       R"({"length": 130, "accessCode": "A"})",
       "",
       kUsageError,
       "record 3 reaches past the length"},
      {{"import", "shelf.json"}, tooLongJson, "", kShelfError, kBadRecordLength},
      {{"import", "shelf.json"},
       R"({"slots": [{"slot": 1, "name": "A"}], "leftover": {"4": ")" + kLongest + R"("}})",
       "",
       kShelfError,
       kBadRecordLength},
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
