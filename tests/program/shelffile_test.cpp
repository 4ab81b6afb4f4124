// SPDX-License-Identifier: GPL-2.0-or-later
#include "shelffile/shelffile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "scratch_dir.h"

namespace fs = std::filesystem;
using machine::FileAccess;

namespace {

constexpr char kBadRecordLength[] = "Bad record length";

void Write(int32_t record, const std::string& text) {
  ShelfFile file(FileAccess::Write);
  file.WriteRecord(record, text);
  file.Close();
}

// The bytes of a record holding text, as the file stores them.
std::string StoredRecord(const std::string& text) {
  return std::string{static_cast<char>(text.size()), '\0'} + text;
}

size_t RecordStart(int32_t record) {
  return static_cast<size_t>(record - 1) * kRecordSize;
}

}  // namespace

using ShelfFileTest = ScratchDirTest;

TEST_F(ShelfFileTest, FirstStartCreatesTheFileWithRecordsOneAndTwo) {
  const std::string homeDir = "\\GAMES\\TOMERACK";
  {
    ShelfFile file(FileAccess::Write);
    file.WriteRecord(kHomeDriveRecord, "C");
    file.WriteRecord(kHomeDirRecord, homeDir);
  }
  EXPECT_EQ(fs::file_size(kShelfFileName), RecordStart(kHomeDirRecord) + 2 + homeDir.size());
  ShelfFile file(FileAccess::Read);
  EXPECT_EQ(file.ReadRecord(kHomeDriveRecord), "C");
  EXPECT_EQ(file.ReadRecord(kHomeDirRecord), homeDir);
  EXPECT_EQ(file.ReadRecord(kAccessCodeRecord), "");
}

TEST_F(ShelfFileTest, RecordsBeyondTheEndReadEmpty) {
  PutFileBytes(kShelfFileName, std::string(RecordStart(kAccessCodeRecord) + 1, '\0'));
  ShelfFile file(FileAccess::Read);
  EXPECT_EQ(file.ReadRecord(kAccessCodeRecord), "");
  EXPECT_EQ(file.ReadRecord(kLastRecord), "");
}

TEST_F(ShelfFileTest, TruncatedRecordReadsItsMissingBytesAsZero) {
  const std::string full = StoredRecord("HELLO");
  for (size_t length = 0; length <= full.size(); ++length) {
    PutFileBytes(kShelfFileName, full.substr(0, length));
    std::string expected = full.substr(2, length > 2 ? length - 2 : 0);
    if (length > 0) expected.resize(5, '\0');
    EXPECT_EQ(ReadShelfRecord(1), expected) << "file of " << length << " bytes";
  }
}

TEST_F(ShelfFileTest, LongestTextFitsAndOneMoreIsRefusedWritingNothing) {
  const std::string longest(kMaxRecordText, 'L');
  Write(kAccessCodeRecord, longest);
  EXPECT_EQ(ReadShelfRecord(kAccessCodeRecord), longest);

  const std::string before = FileBytes(kShelfFileName);
  for (int32_t record : {kAccessCodeRecord, kLastRecord}) {
    EXPECT_EQ(ErrorOf([&] { Write(record, longest + "L"); }), kBadRecordLength);
  }
  EXPECT_EQ(FileBytes(kShelfFileName), before);
}

TEST_F(ShelfFileTest, LastSlotGrowsTheFileToExactlyItsCommand) {
  for (int32_t record : {kHomeDriveRecord, kHomeDirRecord, kAccessCodeRecord}) Write(record, "x");
  const std::string command = "FLIGHT.EXE /NOSOUND";
  {
    ShelfFile file(FileAccess::Write);
    file.WriteRecord(NameRecord(kSlots), "FLIGHT");
    file.WriteRecord(DriveRecord(kSlots), "D");
    file.WriteRecord(DirectoryRecord(kSlots), "SIM");
    file.WriteRecord(CommandRecord(kSlots), command);
  }
  EXPECT_EQ(fs::file_size(kShelfFileName), RecordStart(kLastRecord) + 2 + command.size());
  ShelfFile file(FileAccess::Read);
  for (int32_t record = kAccessCodeRecord + 1; record < NameRecord(kSlots); ++record) {
    ASSERT_EQ(file.ReadRecord(record), "") << "record " << record;
  }
  EXPECT_EQ(file.ReadRecord(CommandRecord(kSlots)), command);
}

TEST_F(ShelfFileTest, ShorterTextLeavesTheOldBytesBehindIt) {
  Write(kAccessCodeRecord, "ABCDEF");
  Write(kAccessCodeRecord, "xy");
  EXPECT_EQ(FileBytes(kShelfFileName).substr(RecordStart(kAccessCodeRecord)),
            std::string("\2\0xyCDEF", 8));
  EXPECT_EQ(ReadShelfRecord(kAccessCodeRecord), "xy");
}

TEST_F(ShelfFileTest, EveryByteValueRoundTrips) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
  for (size_t from = 0, slot = 1; from < all.size(); from += kMaxRecordText, ++slot) {
    const std::string text = all.substr(from, kMaxRecordText);
    Write(NameRecord(static_cast<int>(slot)), text);
    EXPECT_EQ(ReadShelfRecord(NameRecord(static_cast<int>(slot))), text) << "from byte " << from;
  }
}

TEST_F(ShelfFileTest, StoredLengthAboveTheRecordIsBadRecordLength) {
  const struct {
    std::string length;
    const char* expected;
  } cases[] = {
      {std::string("\x7E\0", 2), kNoError},
      {std::string("\x7F\0", 2), kBadRecordLength},
      {std::string("\0\1", 2), kBadRecordLength},
      {"\xFF\xFF", kBadRecordLength},
  };
  for (const auto& c : cases) {
    const std::string stored = c.length + std::string(kMaxRecordText, 'T');
    PutFileBytes(kShelfFileName, stored);
    EXPECT_EQ(ErrorOf([] { ReadShelfRecord(1); }), c.expected)
        << static_cast<int>(static_cast<uint8_t>(c.length[0])) << ","
        << static_cast<int>(static_cast<uint8_t>(c.length[1]));
    EXPECT_EQ(FileBytes(kShelfFileName), stored);
  }
}

TEST_F(ShelfFileTest, FullDiskKeepsTheRecordsWrittenBeforeIt) {
  constexpr int kSlot = 1;
  const rlim_t limit = RecordStart(DirectoryRecord(kSlot)) + 1;
  EXPECT_EQ(InChild([&] {
              const rlimit fileSize{limit, limit};
              if (::setrlimit(RLIMIT_FSIZE, &fileSize) != 0) throw std::runtime_error("setrlimit");
              ShelfFile file(FileAccess::Write);
              file.WriteRecord(NameRecord(kSlot), "CHESS");
              file.WriteRecord(DriveRecord(kSlot), "C");
              file.WriteRecord(DirectoryRecord(kSlot), "GAMES\\CHESS");
              file.WriteRecord(CommandRecord(kSlot), "CHESS.EXE");
            }),
            "Disk full");
  EXPECT_EQ(fs::file_size(kShelfFileName), limit);
  EXPECT_EQ(ReadShelfRecord(NameRecord(kSlot)), "CHESS");
  EXPECT_EQ(ReadShelfRecord(DriveRecord(kSlot)), "C");
  EXPECT_EQ(ReadShelfRecord(CommandRecord(kSlot)), "");
}
