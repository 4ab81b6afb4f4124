#include "image.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "platform/program.h"
#include "quirdex.h"

namespace {

constexpr char kAccessError[] = "Path/File access error";

// The bytes of the record behind its text; the text itself comes through ShelfFile.
std::string LeftBehind(platform::RandomFile& raw, int record, size_t textLength) {
  std::string bytes(kRecordSize, '\0');
  raw.Read(RecordStart(record), reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
  bytes.erase(0, kLengthBytes + textLength);
  bytes.erase(bytes.find_last_not_of('\0') + 1);
  return bytes;
}

}  // namespace

int64_t ShelfLength() {
  std::error_code failed;
  const auto length = std::filesystem::file_size(shelfName, failed);
  if (failed) platform::Fail(kAccessError);
  return static_cast<int64_t>(length);
}

ShelfImage ReadImage() {
  RequireShelf();
  ShelfFile shelf(platform::FileAccess::Read, shelfName);
  platform::RandomFile raw(shelfName, platform::FileAccess::Read);
  ShelfImage image;
  image.length = ShelfLength();
  if (image.length > kMaxFileLength) {
    std::cerr << "quirdex: the bytes beyond record " << kLastRecord << " are left out\n";
    image.length = kMaxFileLength;
  }
  for (int record = 1; record <= kLastRecord; ++record) {
    image.texts[record] = shelf.ReadRecord(record);
    image.leftovers[record] = LeftBehind(raw, record, image.texts[record].size());
  }
  raw.Close();
  shelf.Close();
  return image;
}

void WriteImage(const ShelfImage& image) {
  ShelfFile shelf(platform::FileAccess::Write, shelfName);
  if (::truncate(shelfName.c_str(), 0) != 0) platform::Fail(kAccessError);
  const int last = static_cast<int>((image.length + kRecordSize - 1) / kRecordSize);
  for (int record = 1; record <= last; ++record) {
    const std::string& text = image.texts[record];
    std::string behind = text + image.leftovers[record];
    // The last record reaches exactly as far as the file did.
    if (record == last) {
      const int64_t room = image.length - RecordStart(record) - kLengthBytes;
      behind.resize(std::max(behind.size(), static_cast<size_t>(std::max<int64_t>(room, 0))));
    }
    if (behind.size() > text.size()) shelf.WriteRecord(record, behind);
    shelf.WriteRecord(record, text);
  }
  shelf.Close();
}
