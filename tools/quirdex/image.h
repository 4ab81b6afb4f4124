// The whole shelf file as a backup holds it: every record's text, the bytes an
// earlier, longer text left behind it, and the file's length, so that writing the
// image back gives the same file byte for byte.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "shelffile/shelffile.h"

inline constexpr int64_t kMaxFileLength = int64_t{kLastRecord} * kRecordSize;
// The 16-bit length in front of each text.
inline constexpr int kLengthBytes = kRecordSize - static_cast<int>(kMaxRecordText);

constexpr int64_t RecordStart(int record) {
  return int64_t{record - 1} * kRecordSize;
}

struct ShelfImage {
  int64_t length = kMaxFileLength;
  // By record number; entry 0 is unused.
  std::array<std::string, kLastRecord + 1> texts;
  // The bytes behind each text up to the end of its record, without trailing zeros,
  // which the file reads alike whether they were written or not.
  std::array<std::string, kLastRecord + 1> leftovers;
};

// The shelf file's length in bytes.
int64_t ShelfLength();

// Reads records 1 to 367; bytes beyond them are not part of the image.
ShelfImage ReadImage();

// Empties the file and writes every record up to the image's length, each text with
// what it left behind.
void WriteImage(const ShelfImage& image);
