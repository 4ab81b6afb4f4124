// list, show, set and clear: the book slots.
#include <algorithm>
#include <filesystem>
#include <iostream>

#include "bookslot.h"
#include "picture/spinetable.h"
#include "platform/program.h"
#include "printable.h"
#include "quirdex.h"

void RequireShelf() {
  if (!std::filesystem::exists(shelfName)) platform::Fail("File not found");
}

void List(bool all) {
  RequireShelf();
  ShelfFile shelf(platform::FileAccess::Read, shelfName);
  for (int slot = 1; slot <= kSlots; ++slot) {
    const BookSlot fields = ReadSlot(shelf, slot);
    if (fields.Empty() && !all) continue;
    std::cout << slot << '\t' << SpineTable[slot].shelfRow;
    for (const SlotField& field : kSlotFields) std::cout << '\t' << Printable(fields.*field.text);
    std::cout << '\n';
  }
  shelf.Close();
}

void Show(int slot) {
  RequireShelf();
  ShelfFile shelf(platform::FileAccess::Read, shelfName);
  const BookSlot fields = ReadSlot(shelf, slot);
  shelf.Close();
  std::cout << "slot " << slot << ", shelf row " << SpineTable[slot].shelfRow << '\n';
  for (const SlotField& field : kSlotFields) {
    std::cout << field.label << ": " << Printable(fields.*field.text) << '\n';
  }
}

void Set(int slot, const SlotChanges& changes) {
  for (const auto& text : changes) CheckRecordText(text.value_or(""));
  BookSlot fields;
  if (std::ranges::any_of(changes, [](const auto& text) { return !text; })) {
    ShelfFile shelf(platform::FileAccess::Read, shelfName);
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
