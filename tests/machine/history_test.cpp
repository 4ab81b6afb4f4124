// SPDX-License-Identifier: GPL-2.0-or-later
// The console's history: the lines kept, by their numbers, however they scrolled off.
#include "console/history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using machine::console::History;
using machine::console::kHistoryLines;

std::string TextOf(const VTermScreenCell* cells) {
  std::string text;
  for (int column = 0; column < machine::kTextColumns && cells[column].chars[0] != 0; ++column) {
    text.push_back(static_cast<char>(cells[column].chars[0]));
  }
  return text;
}

// Lines "from" to "to" (not including it) as the flood hands them on, each its number.
std::string Numbered(int from, int to) {
  std::string lines;
  for (int n = from; n < to; ++n) lines += std::to_string(n) + "\n";
  return lines;
}

TEST(History, KeepsTheLatestLinesByNumberHoweverTheyCame) {
  const struct {
    const char* how;
    std::vector<int> pushes;  // the lines of each push of text, in turn
  } cases[] = {
      {"one push of more than the ring", {2500}},
      {"pushes of a few", {7, 300, 1, 999, 1000, 1001, 13}},
      {"short of the ring", {400}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    History history;
    VTermScreenCell blank{};
    int total = 0;
    for (const int count : c.pushes) {
      history.PushText(Numbered(total, total + count), count, blank);
      total += count;
    }
    ASSERT_EQ(history.Total(), static_cast<uint64_t>(total));
    ASSERT_EQ(history.Size(), std::min(total, kHistoryLines));
    for (int n = total - history.Size(); n < total; ++n) {
      ASSERT_TRUE(history.Keeps(n));
      ASSERT_EQ(TextOf(history.At(n)), std::to_string(n)) << "line " << n;
    }
    EXPECT_FALSE(history.Keeps(total));
    EXPECT_EQ(history.Keeps(total - kHistoryLines - 1), false);
  }
}

TEST(History, RowsAndTextTakeTurnsAndALongLineIsARow) {
  History history;
  VTermScreenCell row[machine::kTextColumns] = {};
  row[0].chars[0] = 'r';
  const VTermScreenCell blank{};
  history.Push(row);
  const std::string wide(machine::kTextColumns + 20, 'w');
  history.PushText("a\n" + wide + "\n", 2, blank);
  history.Push(row);
  EXPECT_EQ(TextOf(history.At(0)), "r");
  EXPECT_EQ(TextOf(history.At(1)), "a");
  EXPECT_EQ(TextOf(history.At(2)), wide.substr(0, machine::kTextColumns));
  EXPECT_EQ(TextOf(history.At(3)), "r");
}

}  // namespace
