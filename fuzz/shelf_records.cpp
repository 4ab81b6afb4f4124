// SPDX-License-Identifier: GPL-2.0-or-later
// Arbitrary bytes as QUIRDEX.ODF: every record and every slot read through ShelfFile, each
// compared with the record layout read straight from the bytes; reading changes nothing.
#include <cstdint>
#include <cstring>
#include <string>

#include "runtime/program.h"
#include "sandbox.h"
#include "shelffile/shelffile.h"

namespace {

constexpr char kBadRecordLength[] = "Bad record length";

struct Expected {
  bool bad;
  std::string text;
};

// The record layout: a little-endian length of at most 126 and the text, every byte
// beyond the end of the file read as 0.
Expected Layout(const std::string& file, int record) {
  const size_t at = static_cast<size_t>(record - 1) * kRecordSize;
  auto byte = [&](size_t i) { return i < file.size() ? static_cast<uint8_t>(file[i]) : 0; };
  const size_t n = byte(at) + 256 * byte(at + 1);
  if (n > kMaxRecordText) return {true, {}};
  std::string text;
  for (size_t i = 0; i < n; ++i) text += static_cast<char>(byte(at + 2 + i));
  return {false, text};
}

void CheckRecord(ShelfFile& shelf, const std::string& file, int record) {
  const Expected expected = Layout(file, record);
  try {
    const std::string text = shelf.ReadRecord(record);
    fuzz::Check(!expected.bad, "a bad length read as a text");
    fuzz::Check(text == expected.text, "a record read other than its bytes");
  } catch (const machine::ProgramError& error) {
    fuzz::Check(expected.bad, "a good record refused");
    fuzz::Check(error.message == kBadRecordLength, "refused with another message");
  }
}

// A slot as the book titles and the launch read it: the name in one opening, then drive,
// directory and command in another.
void CheckSlot(const std::string& file, int slot) {
  ShelfFile names(machine::FileAccess::Read);
  CheckRecord(names, file, NameRecord(slot));
  names.Close();
  ShelfFile launch(machine::FileAccess::Read);
  for (int record : {DriveRecord(slot), DirectoryRecord(slot), CommandRecord(slot)}) {
    CheckRecord(launch, file, record);
  }
  launch.Close();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterSandbox();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteFile(kShelfFileName, data, size);
  const std::string file(reinterpret_cast<const char*>(data), size);
  {
    ShelfFile shelf(machine::FileAccess::Read);
    for (int record = 1; record <= kLastRecord; ++record) CheckRecord(shelf, file, record);
    // Past the last record in use the file reads as empty texts.
    CheckRecord(shelf, file, kLastRecord + 1);
  }
  for (int slot = 1; slot <= kSlots; ++slot) CheckSlot(file, slot);
  std::string after(size, '\0');
  FILE* stored = std::fopen(kShelfFileName, "rb");
  fuzz::Check(stored != nullptr, "the shelf file vanished");
  const size_t got = std::fread(after.data(), 1, size, stored);
  fuzz::Check(got == size && std::fgetc(stored) == EOF, "reading changed the file's length");
  std::fclose(stored);
  fuzz::Check(after == file, "reading changed the file");
  return 0;
}
