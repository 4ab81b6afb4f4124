// SPDX-License-Identifier: GPL-2.0-or-later
// The parser of a command's output and the canonical form the emulator is given of it:
// what passes of hostile and of ordinary streams, whole or split between reads, and the
// UTF-8 decoder's characters however the bytes come.
#include "console/parser/parser.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/parser/recorded.h"
#include "console/vterm/corrections.h"

namespace {

using machine::console::Corrections;
using machine::console::parser::Parser;
using machine::console::parser::RecordedTokens;
using machine::console::parser::Utf8Decoder;

// "1;2;...;n" and a final byte after ESC [.
std::string Numbered(int n, const std::string& leader, char final) {
  std::string s = "\x1b[" + leader;
  for (int i = 1; i <= n; ++i) s += std::to_string(i) + (i < n ? ";" : "");
  return s + final;
}

// What the emulator is given of bytes read in pieces of at most `piece`.
std::string ForEmulator(std::string_view bytes, size_t piece) {
  Corrections corrections;
  std::string out;
  for (size_t at = 0; at < bytes.size(); at += piece) {
    corrections.Read(bytes.substr(at, piece));
    out += corrections.Output();
  }
  return out;
}

const struct {
  const char* what;
  std::string in, out;
} kCases[] = {
    {"17 empty parameters", "\x1b[;;;;;;;;;;;;;;;;m", "\x1b[;;;;;;;;;;;;;;;m"},
    {"40 parameters", Numbered(40, "", 'H'), Numbered(16, "", 'H')},
    {"three colours and a curly underline: 17 with the sub-parameters",
     "\x1b[38:2:59:66:97;48:2:36:40:59;58:2:224:175:104;4:3m",
     "\x1b[38:2:59:66:97;48:2:36:40:59;58:2:224:175:104;4m"},
    {"a 30-digit number", "\x1b[" + std::string(30, '9') + "A", "\x1b[65535A"},
    {"a private mode with 17 parameters", Numbered(17, "?", 'n'), Numbered(16, "?", 'n')},
    {"16 parameters pass as they are", Numbered(16, ">", 'c'), Numbered(16, ">", 'c')},
    {"leading zeros", "\x1b[0007;00H", "\x1b[7;0H"},
    // An escape's final byte: what follows is text.
    {"a designation's final that starts a CSI elsewhere", "\x1b)[::::;::::;::::;:3m",
     "::::;::::;::::;:3m"},
    {"the same after ESC (", "\x1b([::::;::::;::::;:3m", "::::;::::;::::;:3m"},
    {"the same after ESC SP", "\x1b [::::;::::;::::;:3m", "::::;::::;::::;:3m"},
    {"sub-parameters in a sequence other than a rendition", "\x1b[2:3;4:5H", "\x1b[2;4H"},
    {"a repeat before any character", "\x1b[bx", "x"},
    {"a repeat after text", "ab\x1b[3b", "abbbb"},
    {"a repeat of a wide character", "\xe6\x97\xa5\x1b[b", "\xe6\x97\xa5\xe6\x97\xa5"},
    {"a huge repeat is a screenful", "a\x1b[65535b", std::string(2001, 'a')},
    {"an OSC's huge number", "\x1b]99999999999999999999;title\x07", ""},
    {"a title", "\x1b]2;a title\x07", "\x1b]2;a title\x1b\\"},
    {"a title's controls", "\x1b]0;a\x01\x02title\x1b\\", "\x1b]0;atitle\x1b\\"},
    {"a title of a megabyte is cut", "\x1b]0;" + std::string(1 << 20, 'x') + "\x07",
     "\x1b]0;" + std::string(1022, 'x') + "\x1b\\"},
    {"a DCS of a megabyte", "\x1bPq" + std::string(1 << 20, '#') + "\x1b\\after", "after"},
    {"a setting's request", "\x1bP$qm\x1b\\", "\x1bP$qm\x1b\\"},
    {"a DCS with 20 parameters", "\x1bP;;;;;;;;;;;;;;;;;;;$qm\x1b\\", ""},
    {"a marker after a parameter drops the sequence", "\x1b[1?2hafter", "after"},
    {"a dropped DCS drops its text", "\x1bP1?2qsixels\x1b\\after", "after"},
    {"SOS, PM and APC",
     "\x1bXa\x1b\\\x1b^b\x1b\\\x1b_c\xc2\x9c"
     "d",
     "d"},
    {"a control inside goes first", "\x1b[1\r\n;2H", "\r\n\x1b[1;2H"},
    {"cancel abandons the sequence", "\x1b[1;2\x18m", "m"},
    {"substitute abandons a string", "\x1b]0;ti\x1atle\x07", "tle\x07"},
    {"an escape inside starts anew", "\x1b[1;2\x1b[3m", "\x1b[3m"},
    {"C1 controls in UTF-8",
     "\xc2\x9b"
     "5A\xc2\x84\xc2\x9d"
     "2;t\xc2\x9c",
     "\x1b[5A\x1b"
     "D\x1b]2;t\x1b\\"},
    {"controls the emulator has no use for",
     "a\x01\x05\x7f"
     "b\x00",
     "ab"},
    {"unknown sequences", "\x1b[5t\x1b[>4;1m\x1b[?1$p\x1b%Gx", "\x1b[?1$px"},
    {"text, UTF-8 and escapes pass",
     "a\xc3\xa9\x1b(B\x1b"
     "7\x1b[?25l\x1b[2J",
     "a\xc3\xa9\x1b(B\x1b"
     "7\x1b[?25l\x1b[2J"},
    {"invalid UTF-8 is U+FFFD", "\xc4\x9b\x9b\xe2\x82x\xf0\x9f",
     "\xc4\x9b\xef\xbf\xbd\xef\xbf\xbdx"},
};

TEST(ParserTest, GivesTheEmulatorOnlyBoundedCanonicalSequences) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ForEmulator(c.in, c.in.size()), c.out);
  }
}

TEST(ParserTest, SequencesSplitBetweenReadsComeOutTheSame) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    if (c.in.size() > 4096) {
      for (const size_t piece : {1000, 4093, 65536}) EXPECT_EQ(ForEmulator(c.in, piece), c.out);
      continue;
    }
    EXPECT_EQ(ForEmulator(c.in, 1), c.out);
    for (size_t cut = 1; cut < c.in.size(); ++cut) {
      Corrections corrections;
      corrections.Read(std::string_view(c.in).substr(0, cut));
      std::string out = corrections.Output();
      corrections.Read(std::string_view(c.in).substr(cut));
      EXPECT_EQ(out + corrections.Output(), c.out) << "cut at " << cut;
    }
  }
}

// The same as the command's reader and the console share it: the reader parses each piece
// as it comes, the console takes what has piled up, here every third piece.
std::string ForEmulatorParsedAhead(std::string_view bytes, size_t piece) {
  constexpr size_t kPiecesTaken = 3;
  Parser parser;
  Corrections corrections;
  RecordedTokens pending;
  std::string out;
  const auto take = [&] {
    corrections.Read(pending);
    out += corrections.Output();
    pending = {};
  };
  for (size_t at = 0, pieces = 1; at < bytes.size(); at += piece, ++pieces) {
    RecordedTokens read;
    parser.Feed(bytes.substr(at, piece), read);
    pending.Append(read);
    if (pieces % kPiecesTaken == 0) take();
  }
  take();
  return out;
}

TEST(ParserTest, OutputParsedAheadOfTheEmulatorComesOutTheSame) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    for (const size_t piece : {size_t{1}, size_t{5}, size_t{1000}, size_t{4093}, c.in.size()}) {
      if (piece < 1000 && c.in.size() > 4096) continue;
      EXPECT_EQ(ForEmulatorParsedAhead(c.in, piece), c.out) << "in pieces of " << piece;
    }
  }
}

std::u32string Decoded(std::string_view bytes, size_t piece) {
  Utf8Decoder decoder;
  std::u32string characters;
  for (size_t at = 0; at < bytes.size(); at += piece) {
    for (const char byte : bytes.substr(at, piece)) {
      decoder.Take(static_cast<uint8_t>(byte), [&](char32_t c) { characters.push_back(c); });
    }
  }
  return characters;
}

TEST(ParserTest, Utf8TurnsEachBrokenPartIntoOneReplacement) {
  constexpr char32_t r = Utf8Decoder::kReplacement;
  const struct {
    const char* in;
    std::u32string out;
  } cases[] = {
      {"a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", U"a\u00e9\u20ac\U0001F600"},
      {"\xc0\xaf", {r, r}},                // overlong
      {"\xe0\x80\xaf", {r, r, r}},         // overlong in three
      {"\xed\xa0\x80", {r, r, r}},         // a surrogate
      {"\xf4\x90\x80\x80", {r, r, r, r}},  // above U+10FFFF
      {"\xf0\x9f\x98x", {r, U'x'}},        // cut short: one replacement
      {"\xe2\x82\x1b", {r, 0x1b}},         // an escape ends it
      {"\x80\xbf\xfe\xff", {r, r, r, r}},  // followers alone, bytes of no character
  };
  for (const auto& c : cases) EXPECT_EQ(Decoded(c.in, 1 << 20), c.out) << c.in;
}

TEST(ParserTest, Utf8DecodesAlikeHoweverTheBytesAreSplit) {
  std::mt19937 random(7);
  std::string bytes;
  // Random bytes, heavy in the bytes that start and continue characters.
  for (int i = 0; i < 20000; ++i) {
    const unsigned value = random() % 4 == 0 ? random() % 0x80 : 0x80 + random() % 0x80;
    bytes.push_back(static_cast<char>(value));
  }
  const std::u32string whole = Decoded(bytes, bytes.size());
  for (const size_t piece : {1, 2, 3, 5, 7, 256}) EXPECT_EQ(Decoded(bytes, piece), whole);
  // And the emulator is given the same however the output is cut.
  const std::string given = ForEmulator(bytes, bytes.size());
  for (const size_t piece : {1, 3, 256}) EXPECT_EQ(ForEmulator(bytes, piece), given);
}

}  // namespace
