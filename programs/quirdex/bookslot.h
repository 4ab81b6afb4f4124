// SPDX-License-Identifier: GPL-2.0-or-later
// A book slot's four fields and the records that hold them.
#pragma once

#include <array>
#include <string>

#include "shelffile/shelffile.h"

struct BookSlot {
  std::string name;
  std::string drive;
  std::string directory;
  std::string command;

  bool Empty() const {
    return name.empty() && drive.empty() && directory.empty() && command.empty();
  }
};

struct SlotField {
  const char* label;
  std::string BookSlot::*text;
  int (*record)(int slot);
};

// In the order the configuration editor asks for them and writes them.
inline constexpr std::array<SlotField, 4> kSlotFields{{
    {"name", &BookSlot::name, NameRecord},
    {"drive", &BookSlot::drive, DriveRecord},
    {"directory", &BookSlot::directory, DirectoryRecord},
    {"command", &BookSlot::command, CommandRecord},
}};

BookSlot ReadSlot(ShelfFile& shelf, int slot);

// Stores the four records as the configuration editor does: one opening for writing,
// name, drive, directory and command in that order. Every text is checked against the
// record's limit first, so a refused slot leaves the file as it was.
void StoreSlot(int slot, const BookSlot& fields);

// Fails with "Bad record length" for a text the shelf file cannot hold.
void CheckRecordText(const std::string& text);
// A text given for a record, refused as the caller's mistake (UsageError) when it is
// longer than a record holds; where names the slot and field, or the record.
void RequireRecordRoom(const std::string& text, const std::string& where);
