// SPDX-License-Identifier: GPL-2.0-or-later
#include "shelffile/shelffile.h"

#include <cstring>

#include "platform/program.h"

namespace {

constexpr int kLengthBytes = 2;
constexpr char kBadRecordLength[] = "Bad record length";

int64_t RecordOffset(int32_t record) {
  return (int64_t{record} - 1) * kRecordSize;
}

}  // namespace

ShelfFile::ShelfFile(platform::FileAccess access, std::string_view name) : file_(name, access) {}

std::string ShelfFile::ReadRecord(int32_t record) {
  const bool ahead = record >= aheadFirst_ && record <= aheadLast_;
  const int64_t offset = RecordOffset(record);
  const uint8_t* held =
      ahead ? &ahead_[static_cast<size_t>(offset - RecordOffset(aheadFirst_))] : nullptr;
  uint8_t length[kLengthBytes];
  if (ahead) {
    std::memcpy(length, held, kLengthBytes);
  } else {
    file_.Read(offset, length, kLengthBytes);
  }
  const size_t n = length[0] + 256 * length[1];
  if (n > kMaxRecordText) platform::Fail(kBadRecordLength);
  std::string text(n, '\0');
  auto* bytes = reinterpret_cast<uint8_t*>(text.data());
  if (ahead) {
    std::memcpy(bytes, held + kLengthBytes, n);
  } else {
    file_.Read(offset + kLengthBytes, bytes, n);
  }
  return text;
}

void ShelfFile::ReadAhead(int32_t first, int32_t last) {
  ahead_.resize(static_cast<size_t>(last - first + 1) * kRecordSize);
  file_.Read(RecordOffset(first), ahead_.data(), ahead_.size());
  aheadFirst_ = first;
  aheadLast_ = last;
}

void ShelfFile::WriteRecord(int32_t record, std::string_view text) {
  const size_t n = text.size();
  if (n > kMaxRecordText) platform::Fail(kBadRecordLength);
  std::string bytes{static_cast<char>(n & 0xFF), static_cast<char>(n >> 8)};
  bytes += text;
  file_.Write(RecordOffset(record), reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void ShelfFile::Close() {
  file_.Close();
}
