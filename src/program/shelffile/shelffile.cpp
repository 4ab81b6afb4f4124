// SPDX-License-Identifier: GPL-2.0-or-later
#include "shelffile/shelffile.h"

#include "runtime/failure.h"

namespace {

constexpr int kLengthBytes = 2;
constexpr char kBadRecordLength[] = "Bad record length";

int64_t RecordOffset(int32_t record) {
  return (int64_t{record} - 1) * kRecordSize;
}

}  // namespace

ShelfFile::ShelfFile(machine::FileAccess access, std::string_view name) : file_(name, access) {}

// A record in one read: its length and as many bytes as that says are all in it.
std::string ShelfFile::ReadRecord(int32_t record) {
  uint8_t read[kRecordSize];
  const uint8_t* held = read;
  if (record >= aheadFirst_ && record <= aheadLast_) {
    held = &ahead_[static_cast<size_t>(RecordOffset(record) - RecordOffset(aheadFirst_))];
  } else {
    file_.Read(RecordOffset(record), read, kRecordSize);
  }
  const size_t n = held[0] + 256 * held[1];
  if (n > kMaxRecordText) machine::Fail(kBadRecordLength);
  return std::string(reinterpret_cast<const char*>(held + kLengthBytes), n);
}

void ShelfFile::ReadAhead(int32_t first, int32_t last) {
  const auto size = static_cast<size_t>(last - first + 1) * kRecordSize;
  // Every byte is read or, past the file's end, set to 0.
  ahead_ = std::make_unique_for_overwrite<uint8_t[]>(size);
  file_.Read(RecordOffset(first), ahead_.get(), size);
  aheadFirst_ = first;
  aheadLast_ = last;
}

void ShelfFile::WriteRecord(int32_t record, std::string_view text) {
  const size_t n = text.size();
  if (n > kMaxRecordText) machine::Fail(kBadRecordLength);
  std::string bytes{static_cast<char>(n & 0xFF), static_cast<char>(n >> 8)};
  bytes += text;
  file_.Write(RecordOffset(record), reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void ShelfFile::Close() {
  file_.Close();
}
