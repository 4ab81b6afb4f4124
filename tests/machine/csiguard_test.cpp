// SPDX-License-Identifier: GPL-2.0-or-later
// The guard in front of the terminal emulator: what it hands on of hostile and of
// ordinary sequences, whole or split between reads.
#include "console/csiguard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using machine::console::CsiGuard;

// "1;2;...;n" and a final byte after ESC [.
std::string Numbered(int n, const std::string& leader, char final) {
  std::string s = "\x1b[" + leader;
  for (int i = 1; i <= n; ++i) s += std::to_string(i) + (i < n ? ";" : "");
  return s + final;
}

std::string Guarded(const std::string& bytes) {
  CsiGuard guard;
  std::string out;
  guard.Feed(bytes, out);
  return out;
}

std::string GuardedByteByByte(const std::string& bytes) {
  CsiGuard guard;
  std::string out;
  for (const char c : bytes) guard.Feed(std::string_view(&c, 1), out);
  return out;
}

const struct {
  const char* what;
  std::string in, out;
} kCases[] = {
    {"17 empty parameters", "\x1b[;;;;;;;;;;;;;;;;m", "\x1b[;;;;;;;;;;;;;;;m"},
    {"40 parameters", Numbered(40, "", 'm'), Numbered(16, "", 'm')},
    {"three colours and a curly underline: 17 with the sub-parameters",
     "\x1b[38:2:59:66:97;48:2:36:40:59;58:2:224:175:104;4:3m",
     "\x1b[38:2:59:66:97;48:2:36:40:59;58:2:224:175:104;4m"},
    {"a 30-digit number", "\x1b[" + std::string(30, '9') + "A", "\x1b[65535A"},
    {"a private query with 17 parameters", Numbered(17, "?", 'h'), Numbered(16, "?", 'h')},
    {"16 parameters pass as they are", Numbered(16, ">", 'c'), Numbered(16, ">", 'c')},
    {"leading zeros", "\x1b[0007;00H", "\x1b[7;0H"},
    {"an OSC's huge number", "\x1b]99999999999999999999;title\x07", "\x1b]65535;title\x07"},
    {"a DCS with 20 parameters, its text kept", "\x1bP;;;;;;;;;;;;;;;;;;;$qm\x1b\\",
     "\x1bP;;;;;;;;;;;;;;;$qm\x1b\\"},
    {"a marker after a parameter drops the sequence", "\x1b[1?2hafter", "after"},
    {"a dropped DCS drops its text", "\x1bP1?2qsixels\x1b\\after", "\x1b\\after"},
    {"a control inside goes first", "\x1b[1\r\n;2m", "\r\n\x1b[1;2m"},
    {"cancel abandons the sequence", "\x1b[1;2\x18m", "\x18m"},
    {"an escape inside starts anew", "\x1b[1;2\x1b[3m", "\x1b[3m"},
    {"text, UTF-8 and escapes pass",
     "a\xc3\xa9\x1b(B\x1b"
     "7\x1b[?25l\x1b[2J",
     "a\xc3\xa9\x1b(B\x1b"
     "7\x1b[?25l\x1b[2J"},
    {"an 8-bit CSI is text in UTF-8", "\xc4\x9b;;;;;;;;;;;;;;;;;;m", "\xc4\x9b;;;;;;;;;;;;;;;;;;m"},
};

TEST(CsiGuard, KeepsEverySequenceWithinTheEmulatorsLimits) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Guarded(c.in), c.out);
  }
}

TEST(CsiGuard, SequencesSplitBetweenReadsComeOutTheSame) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(GuardedByteByByte(c.in), c.out);
  }
}

TEST(CsiGuard, HoldsASequenceUntilItsEnd) {
  CsiGuard guard;
  std::string out;
  guard.Feed("x\x1b[1;", out);
  EXPECT_EQ(out, "x");
  guard.Feed("31m", out);
  EXPECT_EQ(out, "x\x1b[1;31m");
}

}  // namespace
