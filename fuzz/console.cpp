// SPDX-License-Identifier: GPL-2.0-or-later
// A command's output through the console's parser and corrections into the real terminal
// emulator and its drawing into the text mode, then the text mode rendered as a monitor
// shows it. The runs have a time limit (scripts/run-fuzz): a hang is a finding too. The
// first byte chooses how the rest is split into reads, as a pseudo-terminal splits
// output, so sequences cut between two reads are tried too, and whether the reads reach the
// terminal as bytes or, as a command's do, parsed ahead by a reader of their own. Every
// input goes to a terminal
// made for it, so that a finding shows alone as it showed after others; it begins with a
// cancel and the terminal's full reset all the same.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "console/parser/parser.h"
#include "console/parser/recorded.h"
#include "console/terminal.h"
#include "present/render.h"
#include "sandbox.h"
#include "video/screen.h"

namespace {

constexpr std::string_view kFreshTerminal =
    "\x18\x1b"
    "c";
constexpr size_t kLongestRead = 64;
constexpr uint8_t kParsedAhead = 0x80;

machine::Picture picture;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceStandardOutput();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t read = 1 + data[0] % kLongestRead;
  const bool parsedAhead = (data[0] & kParsedAhead) != 0;
  std::string_view output(reinterpret_cast<const char*>(data + 1), size - 1);
  machine::console::Terminal terminal;
  machine::console::parser::Parser reader;
  terminal.Feed(kFreshTerminal);
  while (!output.empty()) {
    const std::string_view piece = output.substr(0, std::min(read, output.size()));
    if (parsedAhead) {
      machine::console::parser::RecordedTokens tokens;
      reader.Feed(piece, tokens);
      terminal.Feed(tokens);
    } else {
      terminal.Feed(piece);
    }
    output.remove_prefix(piece.size());
  }
  const machine::Screen& screen = machine::screen;
  fuzz::Check(screen.mode == machine::ScreenMode::C, "the console left the text mode");
  fuzz::Check(screen.row >= 1 && screen.row <= machine::kTextModeRows && screen.column >= 1 &&
                  screen.column <= machine::kTextColumns,
              "the cursor left the screen");
  machine::RenderScreen(screen, true, picture);
  return 0;
}
