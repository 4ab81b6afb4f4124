// SPDX-License-Identifier: GPL-2.0-or-later
// U+FFFD and its stand-in in front of the emulator (console/vterm/stand_in.h): whatever the
// emulator is given for them, the screen and the transcript hold the characters the stream
// meant, beside combining marks, in a repeat, behind a single shift and cut between reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/terminal.h"
#include "standard_output.h"
#include "video/screen.h"

namespace {

using machine::console::Terminal;

constexpr uint32_t kReplacement = 0xFFFD;
constexpr uint32_t kArrow = 0x02FF;  // the stand-in's own character
constexpr uint32_t kAcute = 0x0301;

// The characters of the first cells of the top row, each cell's ended by 0.
std::vector<uint32_t> TopRow(Terminal& terminal, size_t cells) {
  std::vector<uint32_t> characters;
  const VTermScreenCell* row = terminal.Screen().Row(0);
  for (size_t column = 0; column < cells; ++column) {
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && row[column].chars[i] != 0; ++i) {
      characters.push_back(row[column].chars[i]);
    }
    characters.push_back(0);
  }
  return characters;
}

struct Case {
  const char* name;
  std::vector<std::string> reads;
  std::vector<uint32_t> cells;  // each cell's characters, ended by 0
};

TEST(StandInTest, TheScreenHoldsTheCharactersTheStreamMeant) {
  const Case cases[] = {
      {"broken bytes", {"a\xff\xc3(b"}, {'a', 0, kReplacement, 0, kReplacement, 0, '(', 0}},
      {"the stand-in's own character", {"\xcb\xbf\xef\xbf\xbd"}, {kArrow, 0, kReplacement, 0}},
      {"the two characters after U+FFFD",
       {"\xef\xbf\xbe\xef\xbf\xbf"},
       {kReplacement, 0, kReplacement, 0}},
      {"combining marks on both",
       {"\xcb\xbf\xcc\x81\xff\xcc\x81"},
       {kArrow, kAcute, 0, kReplacement, kAcute, 0}},
      {"a mark in the next read",
       {"\xff", "\xcc\x81\xcb\xbf", "\xcc\x81"},
       {kReplacement, kAcute, 0, kArrow, kAcute, 0}},
      {"repeated",
       {"\xff\x1b[2b\xcb\xbf\x1b[b"},
       {kReplacement, 0, kReplacement, 0, kReplacement, 0, kArrow, 0, kArrow, 0}},
      {"cut between reads", {"\xcb", "\xbf\xef\xbf", "\xbd"}, {kArrow, 0, kReplacement, 0}},
      // G2 is DEC's line drawing; the single shift reads the character's first byte as a
      // set's, and the bytes after it are broken: 0xEF is 'o', a scan line.
      {"behind a single shift",
       {"\x1b*0\x1bN\xef\xbf\xbd\xff"},
       {0x23BA, 0, kReplacement, 0, kReplacement, 0, kReplacement, 0}},
      {"behind a single shift in the read before",
       {"\x1b*0\x1bN", "\xcb\xbf\xff"},
       {'K', 0, kReplacement, 0, kReplacement, 0}},
      {"behind a single shift of G3",
       {"\x1b+A\x1bO\xf0\x9f\x98\x80\xc3\xa9"},
       {'p', 0, kReplacement, 0, kReplacement, 0, kReplacement, 0, 0xE9, 0}},
      {"behind a single shift of a set left UTF-8",
       {"\x1bN\xc3\xa9\xff"},
       {0xE9, 0, kReplacement, 0}},
      // libvterm's soft reset leaves the shift pending.
      {"behind a single shift a soft reset leaves",
       {"\x1b*0\x1bN\x1b[!p\xc3\xa9"},
       {'C', 0, kReplacement, 0}},
      {"behind a single shift, with a mark",
       {"\xff\x1b*0\x1bN\xcc\x81", "\xcc\x81"},
       {kReplacement, 0, 'L', 0, kReplacement, kAcute, 0}},
      {"after a single shift taken",
       {"\x1b*0\x1bNA\xff", "\xcb\xbf"},
       {'A', 0, kReplacement, 0, kArrow, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Terminal terminal;
    for (const std::string& read : c.reads) terminal.Feed(read);
    EXPECT_EQ(TopRow(terminal, std::count(c.cells.begin(), c.cells.end(), 0u)), c.cells);
  }
}

TEST(StandInTest, TheTranscriptAndTheHistoryHoldTheCharactersTheStreamMeant) {
  Terminal terminal;
  const uint64_t first = terminal.Screen().Scrolled().Total();
  const std::string written = StandardOutput([&terminal] {
    terminal.Feed("\xff\xcb\xbf!\r\n" + std::string(machine::kTextModeRows, '\n'));
  });
  EXPECT_EQ(written.substr(0, written.find('\n') + 1), "\xef\xbf\xbd\xcb\xbf!\n");
  const VTermScreenCell* line = terminal.Screen().Scrolled().At(first);
  EXPECT_EQ(line[0].chars[0], kReplacement);
  EXPECT_EQ(line[1].chars[0], kArrow);
}

}  // namespace
