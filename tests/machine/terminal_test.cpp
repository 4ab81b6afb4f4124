// SPDX-License-Identifier: GPL-2.0-or-later
// The console's emulator as the text mode shows it: bytes fed in, cells read back.
#include "console/terminal.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "standard_output.h"
#include "video/screen.h"

namespace {

using machine::screen;

class TerminalTest : public testing::Test {
 protected:
  void Feed(std::string_view bytes) { terminal_.Feed(bytes); }

  void SetUp() override {
    machine::ResetScreen();
    Feed(
        "\x1b"
        "c");
  }
  // The characters of a row's first n cells.
  static std::string Row(int row, int n = machine::kTextColumns) {
    std::string text;
    for (int column = 0; column < n; ++column) {
      text += static_cast<char>(screen.cells[row * machine::kTextColumns + column].character);
    }
    return text;
  }

  machine::console::Terminal terminal_;
};

TEST_F(TerminalTest, DecLineDrawingShowsEveryGlyph) {
  Feed("\x1b(0`abcdefghijklmnopqrstuvwxyz{|}~\x1b(B");
  // ◆ ▒ HT FF CR LF ° ± NL VT ┘ ┐ ┌ └ ┼ the four scan lines ├ ┤ ┴ ┬ │ ≤ ≥ π ≠ £ ·
  EXPECT_EQ(Row(0, 31),
            "\x04\xB1HFCL\xF8\xF1NV\xD9\xBF\xDA\xC0\xC5\xDF\xC4\xC4\xC4_\xC3\xB4\xC1\xC2\xB3"
            "\xF3\xF2\xE3#\x9C\xFA");
}

TEST_F(TerminalTest, CursorRestoreBringsBackItsCharacterSets) {
  Feed(
      "\x1b(0\x1b"
      "7\x1b(B\x1b"
      "8qqqq\x1b(B");
  EXPECT_EQ(Row(0, 4), "\xC4\xC4\xC4\xC4");
  // Shifted out to G1 at the save, shifted in after it.
  Feed(
      "\r\n\x1b)0\x0e\x1b"
      "7\x0f\x1b"
      "8x\x0f");
  EXPECT_EQ(Row(1, 1), "\xB3");
}

TEST_F(TerminalTest, ARegionOfOneLineIsIgnored) {
  for (const char* region : {"\x1b[0;1r", "\x1b[5;5r", "\x1b[9;3r"}) {
    SCOPED_TRACE(region + 1);
    Feed("\x1b[r\x1b[2J\x1b[H");
    // Cut in two, as output may come.
    const std::string whole = region;
    Feed(whole.substr(0, 4));
    Feed(whole.substr(4));
    for (int line = 1; line <= 30; ++line) Feed(std::to_string(line) + "\r\n");
    EXPECT_EQ(Row(0, 2), "7 ");
    EXPECT_EQ(Row(23, 2), "30");
  }
}

TEST_F(TerminalTest, TheColumnSwitchClearsTheScreen) {
  for (const char* mode : {"\x1b[?3h", "\x1b[?3l", "\x1b[?7;3l"}) {
    SCOPED_TRACE(mode + 1);
    Feed("\x1b[3;20rjunk\r\nmore");
    Feed(mode);
    Feed("x");
    EXPECT_EQ(Row(0, 5), "x    ");
    EXPECT_EQ(Row(1, 4), "    ");
    // The region is the whole screen again: the last line scrolls.
    Feed("\x1b[25;1Hy\r\n");
    EXPECT_EQ(Row(23, 1), "y");
  }
}

TEST_F(TerminalTest, ReverseVideoSwapsEveryCellsColours) {
  Feed("\x1b[44mx\x1b[0m");
  Feed("\x1b[?5h");
  EXPECT_EQ(screen.cells[0].attribute, 0x71);
  EXPECT_EQ(screen.cells[1].attribute, 0x70);
  Feed("\x1b[?5l");
  EXPECT_EQ(screen.cells[0].attribute, 0x17);
  EXPECT_EQ(screen.cells[1].attribute, 0x07);
}

TEST_F(TerminalTest, CombiningMarksShowTheComposedLetter) {
  const struct {
    const char* utf8;
    uint8_t glyph;
  } cases[] = {
      {"e\xcc\x81", 0x82},         // e U+0301: é
      {"a\xcc\x8a", 0x86},         // a U+030A: å
      {"n\xcc\x83", 0xA4},         // n U+0303: ñ
      {"u\xcc\x88\xcc\x81", 'u'},  // ǘ: no glyph, its letter
      {"x\xcc\x81", 'x'},          // nothing composes: the base letter
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    Feed(std::string("\x1b[H\x1b[2J") + c.utf8 + "!");
    EXPECT_EQ(screen.cells[0].character, c.glyph);
    EXPECT_EQ(screen.cells[1].character, '!');
  }
  // The mark in a read of its own.
  Feed("\x1b[H\x1b[2Je");
  Feed("\xcc\x81");
  EXPECT_EQ(screen.cells[0].character, 0x82);
}

TEST_F(TerminalTest, CharactersTheCodePageLacksShowItsClosest) {
  // β ∑ μ Ω ∅ ∈ ∏ ≠ © ® ™
  Feed("\u03b2\u2211\u03bc\u2126\u2205\u2208\u220f\u2260\u00a9\u00ae\u2122");
  EXPECT_EQ(Row(0, 11), "\xE1\xE4\xE6\xEA\xED\xEE\xE3#CRT");
}

TEST_F(TerminalTest, ADoubleWidthBottomRowScrollsUpAndLeavesTheNextRowsSingle) {
  std::string lines;
  for (int line = 1; line <= 30; ++line) {
    lines += std::string(60, static_cast<char>('a' + line % 26)) + "\r\n";
  }
  Feed("\x1b[25;1Hdouble\x1b#6\r\n" + lines);
  // Each line of 60 on a row of its own; the double-width row has scrolled off.
  for (int row = 0; row < 24; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(Row(row, 61), std::string(60, static_cast<char>('a' + (row + 7) % 26)) + " ");
  }
}

// The rows tmux (Debian's, 80 x 25) shows for a stream, its trailing blanks left out.
// Each stream has a server of its own: tmux's kill-server returns before the server has gone,
// and a client started then on the same socket finds a server on its way out.
std::vector<std::string> AsTmuxShowsIt(const std::string& stream) {
  static int streams = 0;
  const std::string socket =
      "tomerack-terminal-test-" + std::to_string(getpid()) + "-" + std::to_string(++streams);
  const std::filesystem::path file = std::filesystem::temp_directory_path() / (socket + ".stream");
  std::ofstream(file, std::ios::binary) << stream;
  const std::string tmux = "tmux -L " + socket + " -f /dev/null ";
  const std::string run = tmux + "new-session -d -x 80 -y 25 \"stty -onlcr; cat " + file.string() +
                          "; " + tmux + "wait-for -S shown; sleep 30\" && " + tmux +
                          "wait-for shown && " + tmux + "capture-pane -p; " + tmux + "kill-server";
  std::vector<std::string> rows;
  if (FILE* pipe = popen(run.c_str(), "r")) {
    char line[256];
    while (fgets(line, sizeof line, pipe) != nullptr) {
      std::string row = line;
      if (!row.empty() && row.back() == '\n') row.pop_back();
      rows.push_back(row);
    }
    pclose(pipe);
  }
  std::filesystem::remove(file);
  return rows;
}

TEST_F(TerminalTest, ShowsWhatTmuxShowsCellByCell) {
  std::string numbered;
  for (int line = 1; line <= 25; ++line) numbered += "\r\nline " + std::to_string(line);
  const struct {
    const char* what;
    std::string stream;
  } cases[] = {
      {"cursor moves",
       "A\x1b[5;10HB\x1b[2AC\x1b[3BD\x1b[5CE\x1b[2DF\x1b[10GG\x1b[20;70HH\x1b[8dI\x1b[99;99HJ"
       "\x1b[HK\x1b[3;3H\x1b"
       "7\x1b[10;10HL\x1b"
       "8M\r\x1b[2BN"},
      {"regions", "\x1b[H" + numbered.substr(2) +
                      "\x1b[5;10r\x1b[10;1H\x1b"
                      "D\x1b"
                      "D\x1b"
                      "DX\x1b[5;1H\x1bMY\x1b[12;1H\x1b[2S"
                      "\x1b[r\x1b[1;1H\x1b[T"},
      {"insert and delete",
       "abcdefghij\r\n0123456789\r\nklmnopqrst\r\nuvwxyz\x1b[1;3H\x1b[2@XY\x1b[2;3H\x1b[3P"
       "\x1b[2;1H\x1b[L\x1b[4;1H\x1b[M\x1b[1;1H\x1b[2X\x1b[3;5H\x1b[K\x1b[4;5H\x1b[1K"
       "\x1b[6;1Hend\x1b[4h\x1b[1;1Hins\x1b[4l"},
      {"wrap", std::string(80, 'a') + "b" + "\x1b[3;78Hxyz\x1b[?7l\x1b[5;78H12345\x1b[?7h" +
                   "\x1b[7;80Hc\rd" + "\x1b[9;80He\x1b[Af" + "\x1b[11;1H" + std::string(160, 'w') +
                   "\x1b[25;75H" + std::string(10, 'z')},
      {"a region of one line, ignored", "\x1b[0;1r" + numbered},
      {"tabs", "a\tb\t\tc\r\n\x1b[5G\x1bH\x1b[1G\tx\x1b[3g\r\n\ty\r\n\x1b[10;70H\t\tz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Feed(
        "\x1b"
        "c");
    Feed(c.stream);
    const std::vector<std::string> tmux = AsTmuxShowsIt(c.stream);
    ASSERT_EQ(tmux.size(), 25u) << "tmux showed nothing";
    for (int row = 0; row < 25; ++row) {
      std::string ours = Row(row);
      ours.erase(ours.find_last_not_of(' ') + 1);
      EXPECT_EQ(ours, tmux[static_cast<size_t>(row)]) << "row " << row + 1;
    }
  }
}

// The cells, their attributes, the cursor and the transcript after a stream and a line
// of text, given to a fresh terminal in the pieces the cuts make.
std::string ShownInPieces(const std::string& stream, const std::vector<size_t>& cuts) {
  machine::ResetScreen();
  machine::console::Terminal terminal;
  terminal.Feed(
      "\x1b"
      "c");
  std::string seen = StandardOutput([&] {
    size_t from = 0;
    for (const size_t cut : cuts) {
      terminal.Feed(std::string_view(stream).substr(from, cut - from));
      from = cut;
    }
    terminal.Feed(std::string_view(stream).substr(from));
    terminal.Feed("\x18\r\nstill here\r\n");
    terminal.WriteShownText();
  });
  for (const auto& cell : screen.cells) {
    seen += static_cast<char>(cell.character);
    seen += static_cast<char>(cell.attribute);
  }
  return seen + std::to_string(screen.row) + "," + std::to_string(screen.column);
}

TEST_F(TerminalTest, HostileStreamsShowAlikeHoweverTheyAreSplit) {
  const std::string megabyte(1 << 20, 'x');
  const struct {
    const char* what;
    std::string stream;
  } cases[] = {
      {"sub-parameters behind a designation", "\x1b)[::::;::::;::::;:3m"},
      {"the same behind ESC (", "\x1b([::::;::::;::::;:3m"},
      {"the same behind ESC SP", "\x1b [::::;::::;::::;:3m"},
      {"a repeat before any character", "\x1b[b"},
      {"a repeat after text", "ab\x1b[b\x1b[3b"},
      {"17 parameters", "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17m"},
      {"40 empty parameters", "\x1b[" + std::string(39, ';') + "m"},
      {"30-digit numbers", "\x1b[" + std::string(30, '9') + ";" + std::string(30, '9') + "H*"},
      {"an OSC of a megabyte", "\x1b]0;" + megabyte + "\x07"},
      {"a DCS of a megabyte", "\x1bPq" + megabyte + "\x1b\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string whole = ShownInPieces(c.stream, {});
    EXPECT_NE(whole.find("still here"), std::string::npos);
    // Every cut of the short ones, a few dozen of the long.
    const size_t step = std::max<size_t>(1, c.stream.size() / 40);
    for (size_t cut = 1; cut < c.stream.size(); cut += step) {
      EXPECT_EQ(ShownInPieces(c.stream, {cut}), whole) << "cut at " << cut;
    }
    std::vector<size_t> everyByte;
    for (size_t cut = 1; cut < c.stream.size() && c.stream.size() < 4096; ++cut) {
      everyByte.push_back(cut);
    }
    EXPECT_EQ(ShownInPieces(c.stream, everyByte), whole);
  }
}

}  // namespace
