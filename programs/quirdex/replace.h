// SPDX-License-Identifier: GPL-2.0-or-later
// The whole shelf file replaced at once: the new one is written beside it, synced and
// renamed over it, so that a failure at any moment leaves the old file as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Bytes at an offset of the new file; what no piece covers reads as 0.
struct FilePiece {
  int64_t offset;
  std::string bytes;
};

// Replaces the shelf file with one of the given length holding the pieces, while holding
// it open for writing as TomeRack does, so that no TomeRack reads it while the new one is
// written; the new one then takes its name in one step. Fails with the file table's
// messages; the new file keeps the old one's permissions. A shelf that is a symlink keeps
// its link: the file it names is replaced.
void ReplaceShelf(const std::vector<FilePiece>& pieces, int64_t length);
