// SPDX-License-Identifier: GPL-2.0-or-later
#include "image.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "pathname.h"
#include "quirdex.h"
#include "replace.h"
#include "runtime/failure.h"
#include "runtime/program.h"

namespace {

constexpr char kAccessError[] = "Path/File access error";

// The bytes of the record behind its text; the text itself comes through ShelfFile.
std::string LeftBehind(machine::RandomFile& raw, int record, size_t textLength) {
  std::string bytes(kRecordSize, '\0');
  raw.Read(RecordStart(record), reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
  bytes.erase(0, kLengthBytes + textLength);
  bytes.erase(bytes.find_last_not_of('\0') + 1);
  return bytes;
}

}  // namespace

int64_t ShelfLength() {
  std::error_code failed;
  const auto length = std::filesystem::file_size(host::PathOf(shelfName), failed);
  if (failed) FailOnShelf(kAccessError, failed.message());
  return static_cast<int64_t>(length);
}

ShelfImage ReadImage() {
  RequireShelf();
  ShelfFile shelf(machine::FileAccess::Read, shelfName);
  machine::RandomFile raw(shelfName, machine::FileAccess::Read);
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

std::string RecordBytes(const ShelfImage& image, int record) {
  const std::string& text = image.texts[record];
  std::string bytes{static_cast<char>(text.size() & 0xFF), static_cast<char>(text.size() >> 8)};
  bytes += text + image.leftovers[record];
  bytes.erase(bytes.find_last_not_of('\0') + 1);
  return bytes;
}

int RecordPastLength(const ShelfImage& image) {
  for (int record = 1; record <= kLastRecord; ++record) {
    const auto used = static_cast<int64_t>(RecordBytes(image, record).size());
    if (used > 0 && RecordStart(record) + used > image.length) return record;
  }
  return 0;
}

void WriteImage(const ShelfImage& image) {
  std::vector<FilePiece> pieces;
  for (int record = 1; record <= kLastRecord; ++record) {
    std::string bytes = RecordBytes(image, record);
    const int64_t room = std::max<int64_t>(image.length - RecordStart(record), 0);
    bytes.resize(std::min(bytes.size(), static_cast<size_t>(room)));
    if (!bytes.empty()) pieces.push_back({RecordStart(record), std::move(bytes)});
  }
  ReplaceShelf(pieces, image.length);
}
