// SPDX-License-Identifier: GPL-2.0-or-later
// QUIRDEX.ODF, the shelf file: records of 128 bytes, numbered from 1, each holding one
// text as a 16-bit little-endian length (0-126) and the text's bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "dos/dos.h"

inline constexpr char kShelfFileName[] = "QUIRDEX.ODF";
inline constexpr int kRecordSize = 128;
inline constexpr size_t kMaxRecordText = kRecordSize - 2;
inline constexpr int kSlots = 91;
inline constexpr int kLastRecord = 4 * kSlots + 3;  // 367

// The record map.
inline constexpr int kHomeDriveRecord = 1;
inline constexpr int kHomeDirRecord = 2;
inline constexpr int kAccessCodeRecord = 3;
constexpr int NameRecord(int slot) {
  return 4 * slot;
}
constexpr int DriveRecord(int slot) {
  return 4 * slot + 1;
}
constexpr int DirectoryRecord(int slot) {
  return 4 * slot + 2;
}
constexpr int CommandRecord(int slot) {
  return 4 * slot + 3;
}

// One opening of the shelf file, for reading or for writing, with its sharing.
// Closed by Close or when the opening is abandoned. The name is the program's own file
// unless a tool names another.
class ShelfFile {
 public:
  explicit ShelfFile(machine::FileAccess access, std::string_view name = kShelfFileName);

  // Fails with "Bad record length" when the stored length is above 126.
  std::string ReadRecord(int32_t record);
  // Reads records first to last in one read; ReadRecord then takes them from memory. While
  // the file is open for reading no other program writes it, so they read the same.
  void ReadAhead(int32_t first, int32_t last);
  // Fails with "Bad record length" for a text above 126 bytes, writing nothing.
  void WriteRecord(int32_t record, std::string_view text);
  void Close();
  // Whether another user could have written the records read or could replace the file.
  const machine::FileTrust& Trust() const { return file_.Trust(); }

 private:
  machine::RandomFile file_;
  // The records read ahead: the bytes of records aheadFirst_ to aheadLast_.
  int32_t aheadFirst_ = 1;
  int32_t aheadLast_ = 0;
  std::unique_ptr<uint8_t[]> ahead_;
};
