// SPDX-License-Identifier: GPL-2.0-or-later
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

// A record's bytes as the image holds them, its length, its text and what that left behind,
// up to the last byte that is not 0.
std::string RecordBytes(const ShelfImage& image, int record);

// The first record whose bytes reach past the image's length, or 0: a file of that length
// could not hold it.
int RecordPastLength(const ShelfImage& image);

// Replaces the shelf file with the image at once (replace.h): a file of the image's length,
// every record's bytes in place and nothing else written, so that it reads as the image.
void WriteImage(const ShelfImage& image);
