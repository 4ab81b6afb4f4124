// SPDX-License-Identifier: GPL-2.0-or-later
// list, show, set and clear: the book slots.
#include <algorithm>
#include <cerrno>
#include <iostream>

#include "bookslot.h"
#include "host.h"
#include "quirdex.h"
#include "runtime/failure.h"
#include "runtime/program.h"
#include "spines/spinetable.h"
#include "terminal.h"

std::string shelfName = kShelfFileName;

namespace {

constexpr char kLineBreaks[] = "\r\n";

}  // namespace

void RequireShelf() {
  if (host::Exists(shelfName)) return;
  FailOnShelf(errno == ENOENT ? "File not found" : "Path/File access error", host::LastError());
}

void FailOnShelf(const std::string& message, const std::string& reason) {
  machine::Fail(message, shelfName + ": " + reason);
}

void List(bool all) {
  RequireShelf();
  ShelfFile shelf(machine::FileAccess::Read, shelfName);
  for (int slot = 1; slot <= kSlots; ++slot) {
    const BookSlot fields = ReadSlot(shelf, slot);
    if (fields.Empty() && !all) continue;
    std::cout << slot << '\t' << SpineTable[slot].shelfRow;
    for (const SlotField& field : kSlotFields) std::cout << '\t' << ShownText(fields.*field.text);
    std::cout << '\n';
  }
  shelf.Close();
}

void Show(int slot) {
  RequireShelf();
  ShelfFile shelf(machine::FileAccess::Read, shelfName);
  const BookSlot fields = ReadSlot(shelf, slot);
  shelf.Close();
  std::cout << "slot " << slot << ", shelf row " << SpineTable[slot].shelfRow << '\n';
  for (const SlotField& field : kSlotFields) {
    std::cout << field.label << ": " << ShownText(fields.*field.text) << '\n';
  }
}

void Set(int slot, const SlotChanges& changes) {
  for (size_t i = 0; i < kSlotFields.size(); ++i) {
    if (changes[i] && changes[i]->find_first_of(kLineBreaks) != std::string::npos) {
      throw UsageError{std::string(kSlotFields[i].label) +
                       ": a line break, where every field is one line"};
    }
  }
  for (size_t i = 0; i < kSlotFields.size(); ++i) {
    RequireRecordRoom(changes[i].value_or(""),
                      "slot " + std::to_string(slot) + " " + kSlotFields[i].label);
  }
  BookSlot fields;
  if (std::ranges::any_of(changes, [](const auto& text) { return !text; })) {
    ShelfFile shelf(machine::FileAccess::Read, shelfName);
    fields = ReadSlot(shelf, slot);
    shelf.Close();
  }
  for (size_t i = 0; i < kSlotFields.size(); ++i) {
    if (changes[i]) fields.*kSlotFields[i].text = *changes[i];
  }
  StoreSlot(slot, fields);
}

void Clear(int slot) {
  StoreSlot(slot, BookSlot{});
}
