// SPDX-License-Identifier: GPL-2.0-or-later
// The corrections in front of the emulator, on the bytes they hand it.
#include "console/vterm/corrections.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "backend.h"

namespace {

using machine::console::Corrections;

// What the emulator is given of the pieces of a stream, read in turn from a fresh stream.
std::string Corrected(std::initializer_list<std::string_view> pieces) {
  Corrections corrections;
  std::string out;
  for (const std::string_view piece : pieces) {
    corrections.Read(piece);
    out += corrections.Output();
  }
  return out;
}

TEST(Corrections, WhatTheyHandOnIsTheSameWhereverTheOutputIsCut) {
  const std::string stream =
      "text\x1b(0\x1b"
      "7\x1b(B\x1b"
      "8qq\x1b[2;31mdim\x1b[22m\x1b[0;1r\x1b[?3l\x1b[38;2;1;2;3m"
      "\x1b]0;title\x07\x1b[8m\x1b[28m\x0e\x0f\x1b[1;5r\x1b(\x1b[m";
  const std::string whole = Corrected({stream});
  for (size_t cut = 1; cut < stream.size(); ++cut) {
    const std::string_view all = stream;
    EXPECT_EQ(Corrected({all.substr(0, cut), all.substr(cut)}), whole) << "cut at " << cut;
  }
}

TEST(Corrections, HandOnWhatTheyDoNotCorrectAsItIs) {
  const std::string untouched[] = {
      "plain text\r\n",
      "\x1b[1;31mred\x1b[0m",
      "\x1b[38;5;196m\x1b[48:2::10:20:30m",
      "\x1b[3;20r\x1b[?1049h\x1b[?25l",
      "\x1b]2;a title\x1b\\",
  };
  for (const std::string& bytes : untouched) EXPECT_EQ(Corrected({bytes}), bytes);
}

TEST(Corrections, DimAndConcealedTravelInTheFontNumber) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"\x1b[2m", "\x1b[11m"},
      {"\x1b[1;2;31m", "\x1b[1;31;11m"},
      {"\x1b[2;38;2;2;8;2m", "\x1b[38;2;2;8;2;11m"},
      {"\x1b[2;8m\x1b[22m", "\x1b[13m\x1b[22;12m"},
      {"\x1b[8m\x1b[28m", "\x1b[12m\x1b[10m"},
      {"\x1b[12m", "\x1b[10m"},  // a font of the program's own
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Corrected({c.in}), c.out) << c.in + 1;
  }
}

// The window's title a stream names: OSC 0 and 2, not the icon's OSC 1; only printable
// characters of valid UTF-8, cut at a whole character within the bound.
TEST(Corrections, TitlesAreNotedSafeToShow) {
  const std::string bound(backend::kLongestTitle, 'x');
  const struct {
    std::string stream;
    std::optional<std::string> title;
  } cases[] = {
      {"\x1b]2;plain\x07", "plain"},
      {"\x1b]0;both\x1b\\", "both"},
      {"\x1b]1;icon\x07", std::nullopt},
      {"\x1b]2;a\x01"
       "b\x7f"
       "c\xff\x07",
       "abc\xef\xbf\xbd"},
      {"\x1b]2;a\xc2\x85"
       "b\x07",
       "a"},  // a C1 control (NEL) ends the string
      {"\x1b]2;" + bound.substr(1) + "\xc3\xa9\x07", bound.substr(1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stream);
    Corrections corrections;
    corrections.Read(c.stream);
    std::string title;
    EXPECT_EQ(corrections.TakeTitle(title), c.title.has_value());
    EXPECT_EQ(title, c.title.value_or(""));
    EXPECT_FALSE(corrections.TakeTitle(title));
  }
}

}  // namespace
