// SPDX-License-Identifier: GPL-2.0-or-later
// Runs on Windows too.
#include "video/glyphs.h"

#include <gtest/gtest.h>

#include <vector>

namespace machine {
namespace {

// One glyph table as rows of bits, so that both heights take the same checks.
struct Font {
  const char* name;
  int height;
  const uint8_t* (*glyph)(int code);
};

const Font kFonts[] = {
    {"8x16", 16, [](int code) { return kGlyphs8x16[code]; }},
    {"8x14", 14, [](int code) { return kGlyphs8x14[code]; }},
};

std::vector<uint8_t> Rows(const Font& font, int code) {
  const uint8_t* g = font.glyph(code);
  return {g, g + font.height};
}

std::vector<uint8_t> Uniform(const Font& font, uint8_t row) {
  return std::vector<uint8_t>(font.height, row);
}

TEST(Glyphs, BlanksAndBlocksCoverTheirShare) {
  for (const Font& font : kFonts) {
    SCOPED_TRACE(font.name);
    const int half = font.height / 2;
    EXPECT_EQ(Rows(font, 0), Uniform(font, 0x00));
    EXPECT_EQ(Rows(font, 32), Uniform(font, 0x00));
    EXPECT_EQ(Rows(font, 255), Uniform(font, 0x00));
    EXPECT_EQ(Rows(font, 219), Uniform(font, 0xFF));
    EXPECT_EQ(Rows(font, 221), Uniform(font, 0xF0));
    EXPECT_EQ(Rows(font, 222), Uniform(font, 0x0F));
    const std::vector<uint8_t> lower = Rows(font, 220);
    const std::vector<uint8_t> upper = Rows(font, 223);
    EXPECT_EQ(lower.back(), 0xFF);
    EXPECT_EQ(lower.front(), 0x00);
    EXPECT_EQ(upper.front(), 0xFF);
    EXPECT_EQ(upper.back(), 0x00);
    EXPECT_EQ(lower[half - 1] | upper[half - 1], 0xFF);
  }
}

// Where each line glyph must reach the edges of its cell, so that runs of them join
// without gaps (the calendar's frame keeps the wall's flood fill out).
struct LineGlyph {
  int code;
  bool up, down, left, right;
};
const LineGlyph kLineGlyphs[] = {
    {179, true, true, false, false},  // │
    {186, true, true, false, false},  // ║
    {196, false, false, true, true},  // ─
    {205, false, false, true, true},  // ═
    {201, false, true, false, true},  // ╔
    {187, false, true, true, false},  // ╗
    {200, true, false, false, true},  // ╚
    {188, true, false, true, false},  // ╝
};

TEST(Glyphs, LineDrawingGlyphsReachTheEdgesTheyJoin) {
  for (const Font& font : kFonts) {
    for (const LineGlyph& line : kLineGlyphs) {
      SCOPED_TRACE(testing::Message() << font.name << " code " << line.code);
      const std::vector<uint8_t> rows = Rows(font, line.code);
      bool left = false, right = false;
      for (uint8_t row : rows) {
        left |= (row & 0x80) != 0;
        right |= (row & 0x01) != 0;
      }
      EXPECT_EQ(rows.front() != 0, line.up);
      EXPECT_EQ(rows.back() != 0, line.down);
      EXPECT_EQ(left, line.left);
      EXPECT_EQ(right, line.right);
    }
  }
}

TEST(Glyphs, LinesMeetTheirNeighboursStroke) {
  for (const Font& font : kFonts) {
    SCOPED_TRACE(font.name);
    const std::vector<uint8_t> single = Rows(font, 179);
    const std::vector<uint8_t> doubled = Rows(font, 186);
    EXPECT_EQ(single, Uniform(font, single.front()));
    EXPECT_EQ(doubled, Uniform(font, doubled.front()));
    EXPECT_EQ(Rows(font, 201).back(), doubled.front());
    EXPECT_EQ(Rows(font, 187).back(), doubled.front());
    EXPECT_EQ(Rows(font, 200).front(), doubled.front());
    EXPECT_EQ(Rows(font, 188).front(), doubled.front());
    const std::vector<uint8_t> across = Rows(font, 205);
    for (int r = 0; r < font.height; ++r) {
      if (across[r] != 0xFF) continue;
      EXPECT_TRUE(Rows(font, 201)[r] & 0x01) << r;
      EXPECT_TRUE(Rows(font, 187)[r] & 0x80) << r;
    }
  }
}

TEST(Glyphs, AsciiStrokesStandWhereTheyBelong) {
  for (const Font& font : kFonts) {
    SCOPED_TRACE(font.name);
    const std::vector<uint8_t> underscore = Rows(font, '_');
    const std::vector<uint8_t> dash = Rows(font, '-');
    int lowest = -1, dashTop = -1, dashBottom = -1;
    for (int r = 0; r < font.height; ++r) {
      if (underscore[r]) lowest = r;
      if (dash[r] && dashTop < 0) dashTop = r;
      if (dash[r]) dashBottom = r;
    }
    EXPECT_GE(lowest, font.height - 4);
    EXPECT_GT(dashTop, font.height / 4);
    EXPECT_LT(dashBottom, 3 * font.height / 4);
    EXPECT_NE(Rows(font, 'A'), Rows(font, 'a'));
    EXPECT_NE(Rows(font, 'A'), Rows(font, 'B'));
  }
}

}  // namespace
}  // namespace machine
