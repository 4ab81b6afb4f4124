// SPDX-License-Identifier: GPL-2.0-or-later
// A flood of lines given to the console at once shows and writes what the same bytes
// given a few at a time do: the cells, their attributes, the cursor and the transcript.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "console/terminal.h"
#include "standard_output.h"
#include "video/screen.h"

namespace {

using machine::screen;

// Fewer bytes than the shortest run of lines that skips the emulator.
constexpr size_t kPiece = 7;

std::string Repeated(int times, const std::function<std::string(int)>& line) {
  std::string lines;
  for (int i = 0; i < times; ++i) lines += line(i);
  return lines;
}

struct Seen {
  std::string transcript;
  std::string cells;  // character and attribute of each cell, then the cursor
};

Seen Shown(const std::string& stream, size_t piece) {
  machine::ResetScreen();
  machine::console::Terminal terminal;
  terminal.Feed(
      "\x1b"
      "c");
  Seen seen;
  seen.transcript = StandardOutput([&] {
    for (size_t at = 0; at < stream.size(); at += piece) terminal.Feed(stream.substr(at, piece));
    terminal.WriteShownText();
  });
  for (const auto& cell : screen.cells) {
    seen.cells += static_cast<char>(cell.character);
    seen.cells += static_cast<char>(cell.attribute);
  }
  seen.cells += std::to_string(screen.row) + "," + std::to_string(screen.column);
  return seen;
}

TEST(FloodTest, ShowsAndWritesWhatAFewBytesAtATimeDo) {
  const auto numbered = [](int i) {
    return std::string("line ").append(std::to_string(i)).append("\r\n");
  };
  const auto coloured = [](int i) {
    return std::string("\x1b[3")
        .append(std::to_string(i % 8))
        .append("m")
        .append(std::to_string(i))
        .append(" \x1b[1;4")
        .append(std::to_string((i + 3) % 8))
        .append("mcoloured\x1b[0m line  \r\n");
  };
  const struct {
    const char* what;
    std::string stream;
  } cases[] = {
      {"yes", Repeated(300, [](int) { return std::string("y\r\n"); })},
      {"coloured lines", Repeated(200, coloured)},
      {"plain lines, then coloured ones", Repeated(60, numbered) + Repeated(60, coloured)},
      {"full rows, a wrapping one, blank ones",
       Repeated(40,
                [](int i) { return std::string(80, static_cast<char>('a' + i % 26)) + "\r\n"; }) +
           std::string(100, 'w') + "\r\n" +
           Repeated(40,
                    [](int i) {
                      return i % 3 == 0 ? std::string("\r\n")
                                        : "  x " + std::to_string(i) + "   \r\n";
                    })},
      {"line drawing", Repeated(30, numbered) + "\x1b(0" + Repeated(60, numbered) + "\x1b(B" +
                           Repeated(60, numbered) + "\x0e" + Repeated(60, numbered) + "\x0f"},
      {"a background left set",
       "\x1b[44m" + Repeated(100, numbered) + "\x1b[0m" + Repeated(50, numbered)},
      {"a scrolling region", "\x1b[5;20r\x1b[20;1H" + Repeated(100, numbered) + "\x1b[r"},
      {"the alternate screen", "\x1b[?1049h" + Repeated(100, numbered) + "\x1b[?1049l"},
      {"from the top", Repeated(10, numbered) + "\x1b[H" + Repeated(100, numbered)},
      {"a double-width bottom row", "\x1b[25;1H\x1b#6" + Repeated(100, numbered)},
      {"a title left open", "\x1b]0;" + Repeated(100, numbered) + "\x07" + Repeated(30, numbered)},
      {"a device control string", "\x1bPq" + Repeated(60, numbered) + "\x07" +
                                      Repeated(60, numbered) + "\x1b\\" + Repeated(60, numbered)},
      {"a sequence across a line feed", "\x1b[1;2\r\n" + Repeated(100, numbered)},
      {"line feeds alone",
       Repeated(100,
                [](int i) { return std::string("n").append(std::to_string(i)).append("\n"); })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Seen pieces = Shown(c.stream, kPiece);
    const Seen whole = Shown(c.stream, c.stream.size());
    EXPECT_EQ(whole.transcript, pieces.transcript);
    EXPECT_EQ(whole.cells, pieces.cells);
  }
}

}  // namespace
