#include "shelffile/shelffile.h"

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
  uint8_t length[kLengthBytes];
  file_.Read(RecordOffset(record), length, kLengthBytes);
  const size_t n = length[0] + 256 * length[1];
  if (n > kMaxRecordText) platform::Fail(kBadRecordLength);
  std::string text(n, '\0');
  file_.Read(RecordOffset(record) + kLengthBytes, reinterpret_cast<uint8_t*>(text.data()), n);
  return text;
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
