// SPDX-License-Identifier: GPL-2.0-or-later
// Runs on Windows too.
#include "video/codepage.h"

#include <gtest/gtest.h>

namespace {

using machine::GlyphByte;
using machine::TextToUtf8;
using machine::Utf8ToText;

TEST(CodePage, EveryTextRoundTripsThroughUtf8) {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  std::string back;
  ASSERT_TRUE(Utf8ToText(TextToUtf8(bytes), back));
  EXPECT_EQ(back, bytes);
}

TEST(CodePage, TextsReadAsTheirGlyphs) {
  struct Case {
    std::string utf8;
    std::string bytes;
  };
  const Case cases[] = {
      {"M\xC3\xBCsik", "M\x81sik"},                      // Müsik
      {"K\xC3\x84SE", "K\x8ESE"},                        // KÄSE
      {"\xC3\xA9", "\x82"},                              // é
      {"\xE2\x96\x91\xCF\x80\xC2\xA0", "\xB0\xE3\xFF"},  // ░π and the no-break space
      {"a\tb\n\x7F", "a\tb\n\x7F"},                      // controls stand for themselves
  };
  for (const Case& c : cases) {
    std::string bytes;
    ASSERT_TRUE(Utf8ToText(c.utf8, bytes)) << c.utf8;
    EXPECT_EQ(bytes, c.bytes) << c.utf8;
    EXPECT_EQ(TextToUtf8(c.bytes), c.utf8);
  }
}

TEST(CodePage, RefusesWhatNoByteWrites) {
  const std::string refused[] = {
      "\xE2\x82\xAC",      // the euro sign: no byte of code page 437
      "\xE2\x98\xBA",      // the smiling face is byte 1's picture, not a text character
      "\xC0\x80",          // overlong
      "\xED\xA0\x80",      // a surrogate
      "\xC3",              // cut short
      "\x80",              // a continuation byte alone
      "\xF4\x90\x80\x80",  // beyond U+10FFFF
  };
  for (const std::string& utf8 : refused) {
    std::string bytes = "kept";
    EXPECT_FALSE(Utf8ToText("ok" + utf8, bytes)) << testing::PrintToString(utf8);
    EXPECT_EQ(bytes, "kept");
  }
}

TEST(CodePage, GlyphsShowPicturesAndASubstitute) {
  EXPECT_EQ(GlyphByte(U'\u263A'), 1);
  EXPECT_EQ(GlyphByte(U'\u2302'), 127);
  EXPECT_EQ(GlyphByte(U'\u2588'), 219);
  EXPECT_EQ(GlyphByte(U'A'), 'A');
  EXPECT_EQ(GlyphByte(U'\u4E00'), machine::kNoGlyph);  // a CJK ideograph: nothing close
  EXPECT_EQ(GlyphByte(U'\U0001F600'), machine::kNoGlyph);
}

TEST(CodePage, CharactersWithoutAGlyphShowACloseOne) {
  const struct {
    char32_t character;
    uint8_t byte;
  } cases[] = {
      // The C library's transliteration.
      {U'\u2013', '-'},   // – en dash
      {U'\u2018', '\''},  // ‘
      {U'\u2019', '\''},  // ’
      {U'\u201C', '"'},   // “
      {U'\u201D', '"'},   // ”
      {U'\u2026', '.'},   // …
      {U'\u20AC', 'E'},   // €
      {U'\u0141', 'L'},   // Ł
      {U'\u0151', 'o'},   // ő
      {U'\u00D7', 'x'},   // ×
      // The table of our own.
      {U'\u2014', 0xC4},  // — em dash, as long as the line
      {U'\u256D', 0xDA},  // ╭
      {U'\u256E', 0xBF},  // ╮
      {U'\u256F', 0xD9},  // ╯
      {U'\u2570', 0xC0},  // ╰
      {U'\u2501', 0xC4},  // ━
      {U'\u2503', 0xB3},  // ┃
      {U'\u250F', 0xDA},  // ┏
      {U'\u254B', 0xC5},  // ╋
      {U'\u2523', 0xC3},  // ┣
      {U'\u25C6', 0x04},  // ◆
      {U'\u2A7D', 0xF3},  // ⩽
      {U'\u2A7E', 0xF2},  // ⩾
      {U'\u2713', 0xFB},  // ✓
      {U'\u21D2', 0x1A},  // ⇒
      {U'\u25B6', 0x10},  // ▶
      {U'\u25C0', 0x11},  // ◀
      {U'\u25BD', 0x1F},  // ▽
      {U'\u25B3', 0x1E},  // △
      // Code page 437's own glyphs come first, before any transliteration.
      {U'\u2022', 0x07},  // • (iconv would give "o")
      {U'\u2264', 0xF3},  // ≤
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GlyphByte(c.character), c.byte) << std::hex << static_cast<uint32_t>(c.character);
  }
}

}  // namespace
