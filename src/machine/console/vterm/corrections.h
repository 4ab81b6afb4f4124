// SPDX-License-Identifier: GPL-2.0-or-later
// What the terminal emulator is given of a command's output: the parser's tokens (parser/)
// written out again as the table of what libvterm takes allows (parser/canonical.h), with
// corrections for what libvterm 0.1.4 does otherwise than xterm, and for the emphasis it
// does not keep:
// - a repeat of the last character (REP) is written as the characters, at most a screenful;
//   before any character was printed it is dropped (libvterm spins forever on it);
// - a cursor restore (ESC 8) does not restore the character sets saved with the cursor
//   (ESC 7): the designations in force at the save are given again after the restore;
// - a scrolling region of one line or less (ESC[0;1r) is taken, and output then piles up
//   on that line: xterm ignores it, and so is it left out here;
// - the switch between 80 and 132 columns (ESC[?3h, ESC[?3l) does not clear the screen:
//   the screen stays 80 columns wide, and is cleared, the region reset and the cursor
//   home, as xterm does;
// - dim (SGR 2) and concealed (SGR 8) text have no attribute of libvterm's: they travel in
//   the cell's font number (SGR 10 to 13), which nothing else here shows;
// - X10 mouse reports (ESC[?9h) are unknown to libvterm: they are asked of it as the normal
//   ones (1000), which the console cuts to X10's presses without modifiers (mouse.cpp);
// - libvterm writes urxvt's mouse reports (1015) without the 32 added to the button: the
//   console notes the encoding and mends them.
// It notes the plain lines of what it writes, for the flood (flood.h), and where the emulator
// may be given U+FFFD's stand-in for it (stand_in.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/parser/parser.h"
#include "console/parser/recorded.h"
#include "video/codepage.h"

namespace machine::console {

// The emulator's font number for dim and for concealed text, as bits.
inline constexpr int kDimFont = 1;
inline constexpr int kConcealedFont = 2;

// A line of what the emulator is given, ended by CR LF, of printable ASCII and renditions
// only, written with ASCII in GL; it starts where the bytes read start or after a line
// feed. Its renditions, if any, end with a reset.
struct PlainLine {
  uint32_t start = 0;
  uint32_t end = 0;  // after its line feed
  uint32_t printed = 0;
  bool rendition = false;
};

class Corrections final : public parser::TokenSink {
 public:
  // Reads a piece of output: what the emulator is to be given of it is in Output(), its
  // plain lines in Lines(). A sequence cut between two pieces is given whole with the second.
  void Read(std::string_view bytes);
  // The same of output the command's reader has parsed already.
  void Read(const parser::RecordedTokens& tokens);
  const std::string& Output() const { return out_; }
  const std::vector<PlainLine>& Lines() const { return lines_; }
  // Where in Output() the first text that is not ASCII starts, its size if none does: what
  // goes to the emulator with U+FFFD and its stand-in swapped (stand_in.h) starts there.
  size_t StandInFrom() const { return standInFrom_; }
  // Forgets the state of the stream: the terminal is reset.
  void Reset();
  // The command asked for X10's mouse reports; for urxvt's encoding of them.
  bool X10Mouse() const { return stream_.x10Mouse; }
  bool UrxvtMouse() const { return stream_.urxvtMouse; }
  // The window's title the stream last named (OSC 0 or 2, title.h) since the last call;
  // false when it named none.
  bool TakeTitle(std::string& title);

  void Text(std::string_view utf8, bool ascii) override;
  void Lines(std::string_view text) override;
  void Control(char control) override;
  void Escape(const parser::EscapeSequence& sequence) override;
  void Sequence(const parser::ControlSequence& sequence) override;
  void String(const parser::ControlString& string) override;

 private:
  // The state of the stream a correction needs.
  struct Stream {
    // The character sets G0 to G3 by their final bytes, and which is in GL.
    std::array<char, 4> sets{'B', 'B', 'B', 'B'};
    int shifted = 0;  // kUnknownShift after a locking shift of G2 or G3
    std::array<char, 4> savedSets{'B', 'B', 'B', 'B'};
    int savedShifted = 0;
    bool dim = false;
    bool concealed = false;
    // The set a single shift (SS2, SS3) is pending for, 2 or 3; 0 for none.
    size_t singleShift = 0;
    // The sets given a set of 94 characters since the reset, which leaves them UTF-8.
    std::array<bool, 4> designated{};
    bool x10Mouse = false;
    bool urxvtMouse = false;  // the last of the encodings (1005, 1006, 1015) set was urxvt's
    // The last character printed, for a repeat, as UTF-8; none before the first.
    std::array<char, kLongestUtf8> lastPrinted{};
    uint8_t lastLength = 0;
  };
  // The line being written, while it can still be plain.
  struct Candidate {
    bool open = true;
    uint32_t start = 0;
    uint32_t printed = 0;
    bool rendition = false;
    bool reset = false;     // its last rendition is a reset
    bool returned = false;  // a carriage return was the last thing written
  };

  void Write(std::string_view utf8, bool ascii);
  void Repeat(const parser::ControlSequence& sequence);
  void Rendition(const parser::ControlSequence& sequence);
  void Modes(parser::ControlSequence& sequence);
  void Restore();
  char InGl() const;
  void NotPlain() { candidate_.open = false; }
  void Return();
  void LineFeed(uint32_t at);
  // A piece's reading: its start, and its end once its tokens are taken.
  void StartPiece();
  void EndPiece();

  parser::Parser parser_;
  Stream stream_;
  Candidate candidate_;
  std::string out_;
  std::vector<PlainLine> lines_;
  size_t standInFrom_ = 0;
  std::string title_;
  bool titled_ = false;
};

}  // namespace machine::console
