// SPDX-License-Identifier: GPL-2.0-or-later
#include "bookslot.h"

#include "quirdex.h"
#include "runtime/failure.h"

BookSlot ReadSlot(ShelfFile& shelf, int slot) {
  BookSlot fields;
  for (const SlotField& field : kSlotFields)
    fields.*field.text = shelf.ReadRecord(field.record(slot));
  return fields;
}

void CheckRecordText(const std::string& text) {
  if (text.size() > kMaxRecordText) machine::Fail("Bad record length");
}

void RequireRecordRoom(const std::string& text, const std::string& where) {
  if (text.size() <= kMaxRecordText) return;
  throw UsageError{where + ": " + std::to_string(text.size()) + " bytes, where a record holds " +
                   std::to_string(kMaxRecordText)};
}

void StoreSlot(int slot, const BookSlot& fields) {
  for (const SlotField& field : kSlotFields) CheckRecordText(fields.*field.text);
  ShelfFile shelf(machine::FileAccess::Write, shelfName);
  for (const SlotField& field : kSlotFields)
    shelf.WriteRecord(field.record(slot), fields.*field.text);
  shelf.Close();
}
