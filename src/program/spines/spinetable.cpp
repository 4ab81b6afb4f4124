// SPDX-License-Identifier: GPL-2.0-or-later
#include "spines/spinetable.h"

#include "shelffile/shelffile.h"
#include "spines/shelfrows.h"

namespace {

constexpr int SlotsOnTheShelf() {
  int slots = 0;
  for (const ShelfRow& row : kShelfRows) slots += row.spines - row.fixedBooks;
  return slots;
}
static_assert(SlotsOnTheShelf() == kSlots);

constexpr std::array<Spine, 92> BuildSpineTable() {
  std::array<Spine, 92> table{};
  int slot = 1;
  for (const ShelfRow& row : kShelfRows) {
    for (int j = row.fixedBooks; j < row.spines; ++j, ++slot) {
      const Rect spine = SpineOf(row, j);
      const int16_t anchorY = j % 2 == 0 ? row.anchorYEven : row.anchorYOdd;
      table[slot] = {row.row, spine, static_cast<int16_t>(spine.x1 + row.anchorDx), anchorY};
    }
  }
  return table;
}

}  // namespace

constexpr std::array<Spine, 92> SpineTable = BuildSpineTable();
