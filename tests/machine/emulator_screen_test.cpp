// SPDX-License-Identifier: GPL-2.0-or-later
// The console's own screen on the emulator's state holds what libvterm's screen layer
// holds for the same bytes: every cell (characters, attributes, colours) and the
// lines that scroll off the top, for streams of each kind of sequence, given whole and a
// few bytes at a time.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "console/terminal.h"
#include "standard_output.h"
#include "video/codepage.h"
#include "video/screen.h"

namespace {

using machine::kTextColumns;
using machine::kTextModeRows;

// Each stream starts on the first screen, reset, any sequence left open cancelled.
constexpr std::string_view kFresh =
    "\x18\x1b[?1049l\x1b[?5l\x1b"
    "c";

std::string RandomBytes(unsigned seed, size_t size) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

std::string Lines(int count, const std::string& text) {
  std::string lines;
  for (int i = 0; i < count; ++i) lines += text + std::to_string(i) + "\r\n";
  return lines;
}

struct Stream {
  const char* name;
  std::string bytes;
};

const std::vector<Stream>& Streams() {
  static const std::vector<Stream> streams{
      {"lines scrolling off", Lines(60, "line ")},
      {"wrapping lines", Lines(40, std::string(130, 'w'))},
      {"a scrolling region",
       "\x1b[5;12r\x1b[12H" + Lines(30, "in ") + "\x1b[3S\x1b[2T\x1b[5H\x1bM\x1bM"},
      {"a region at the top", "\x1b[1;8r\x1b[8H" + Lines(20, "top ") + "\x1b[r"},
      {"lines inserted and deleted", Lines(20, "row ") + "\x1b[4H\x1b[3L\x1b[9H\x1b[2M\x1b[30L"},
      {"characters inserted and deleted", "abcdefghij\x1b[5D\x1b[3@XY\x1b[2P\x1b[4X\x1b[200@"},
      {"side margins", "\x1b[?69h\x1b[10;30s\x1b[3;9r\x1b[9;12H" + Lines(12, "margin ") +
                           "\x1b[2@\x1b[3P\x1b[2S\x1b[?69l"},
      // A character deleted right of a double-width line's end: libvterm erases a
      // rectangle that ends before it starts.
      {"beyond a double-width line", "\x1b[;62H\x1b#6\x1b[P\x1b[3@"},
      {"scrolls past the screen", Lines(10, "x ") + "\x1b[30S" + Lines(3, "y ") + "\x1b[26T"},
      {"the alternate screen", Lines(30, "first ") + "\x1b[?1049h\x1b[44m" + Lines(30, "second ") +
                                   "\x1b[?1049l" + Lines(3, "back ")},
      {"protected cells",
       "\x1b[1\"qkept\x1b[0\"q gone\r\n\x1b[1\"qheld\x1b[0\"q\x1b[?2J\x1b[?2K"
       "\x1b[H\x1b[?1K\x1b[2;1H\x1b[J"},
      {"double width and height",
       "left half and right half of the line\r\n\x1b[A\x1b#6"
       "\r\n\x1b#3tall\r\n\x1b#4tall\r\n\x1b#5\x1b#8"},
      {"renditions",
       "\x1b[1;2;3;4;5;7;9;11mall\x1b[0m \x1b[38;5;200;48;2;10;20;30mdeep\x1b[m"
       "\x1b[4:3mcurly\x1b[21m\x1b[44m\x1b[2J\x1b[K" +
           Lines(30, "\x1b[3%mpen ")},
      {"reverse screen", "\x1b[?5hdark\x1b[7m on light" + Lines(26, " r")},
      {"wide and combining characters",
       std::string(79, '-') + "漢字e\xcc\x81\xcc\x82\xcc\x83\xcc\x84\xcc\x85\xcc\x86\r\n" +
           Lines(26, "字 ")},
      {"character sets", "\x1b(0lqqk\x1b(B\x0e\x1b)0x\x0f\x1b*A\x1bn#\x1bo" + Lines(26, "set ")},
      {"random bytes", RandomBytes(21, 1 << 16)},
      {"more random bytes", RandomBytes(4, 1 << 16)},
  };
  return streams;
}

// libvterm's screen layer, as the console used it, and the lines that scrolled off it.
class Reference {
 public:
  Reference() : vt_(vterm_new(kTextModeRows, kTextColumns)) {
    vterm_set_utf8(vt_.get(), 1);
    screen_ = vterm_obtain_screen(vt_.get());
    vterm_screen_set_callbacks(screen_, &kCallbacks, this);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_set_damage_merge(screen_, VTERM_DAMAGE_SCROLL);
    vterm_screen_reset(screen_, 1);
  }
  void Write(std::string_view bytes) { vterm_input_write(vt_.get(), bytes.data(), bytes.size()); }
  VTermScreenCell Cell(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, {row, column}, &cell);
    return cell;
  }
  // The transcript's lines: characters, a blank for an empty cell, no blank at the end.
  const std::string& PushedOff() const { return pushedOff_; }
  void ForgetPushedOff() { pushedOff_.clear(); }

 private:
  static int PushLine(int columns, const VTermScreenCell* cells, void* user) {
    std::string line;
    for (int column = 0; column < columns; ++column) {
      if (cells[column].chars[0] == 0xFFFFFFFF) continue;
      if (cells[column].chars[0] == 0) line.push_back(' ');
      for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cells[column].chars[i] != 0; ++i) {
        machine::AppendUtf8(line, cells[column].chars[i]);
      }
    }
    line.erase(line.find_last_not_of(' ') + 1);
    static_cast<Reference*>(user)->pushedOff_ += line + "\n";
    return 1;
  }
  static constexpr VTermScreenCallbacks kCallbacks{.damage = nullptr,
                                                   .moverect = nullptr,
                                                   .movecursor = nullptr,
                                                   .settermprop = nullptr,
                                                   .bell = nullptr,
                                                   .resize = nullptr,
                                                   .sb_pushline = PushLine,
                                                   .sb_popline = nullptr};
  struct Free {
    void operator()(VTerm* vt) const { vterm_free(vt); }
  };
  std::unique_ptr<VTerm, Free> vt_;
  VTermScreen* screen_ = nullptr;
  std::string pushedOff_;
};

bool SameColour(const VTermColor& a, const VTermColor& b) {
  if (a.type != b.type) return false;
  if (VTERM_COLOR_IS_INDEXED(&a)) return a.indexed.idx == b.indexed.idx;
  return a.rgb.red == b.rgb.red && a.rgb.green == b.rgb.green && a.rgb.blue == b.rgb.blue;
}

// The first cell that differs, described; empty when none does.
std::string FirstDifference(const Reference& reference, const machine::console::Terminal& ours) {
  for (int row = 0; row < kTextModeRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      const VTermScreenCell want = reference.Cell(row, column);
      VTermScreenCell got = ours.Screen().Row(row)[column];
      got.attrs.reverse ^= ours.Screen().Reversed() ? 1 : 0;
      bool same = SameColour(want.fg, got.fg) && SameColour(want.bg, got.bg);
      for (int i = 0; same && i < VTERM_MAX_CHARS_PER_CELL; ++i) {
        same = want.chars[i] == got.chars[i];
        if (want.chars[i] == 0) break;
      }
      const VTermScreenCellAttrs& a = want.attrs;
      const VTermScreenCellAttrs& b = got.attrs;
      same = same && a.bold == b.bold && a.underline == b.underline && a.italic == b.italic &&
             a.blink == b.blink && a.reverse == b.reverse && a.strike == b.strike &&
             a.font == b.font && a.dwl == b.dwl && a.dhl == b.dhl;
      if (!same) {
        return "row " + std::to_string(row) + " column " + std::to_string(column) + " (character " +
               std::to_string(want.chars[0]) + " wanted, " + std::to_string(got.chars[0]) + ")";
      }
    }
  }
  return {};
}

// The first line where two transcripts differ, with its number; empty when none does.
std::string FirstOtherLine(const std::string& got, const std::string& want) {
  std::istringstream gotLines(got);
  std::istringstream wantLines(want);
  std::string a;
  std::string b;
  for (int line = 1;; ++line) {
    const bool gotMore = !std::getline(gotLines, a).fail();
    const bool wantMore = !std::getline(wantLines, b).fail();
    if (!gotMore && !wantMore) break;
    if (a != b) return "line " + std::to_string(line) + ": \"" + a + "\", not \"" + b + "\"";
    a.clear();
    b.clear();
  }
  return {};
}

void Compare(size_t piece) {
  // Both emulators go through every stream, as what one leaves the next starts from.
  Reference reference;
  machine::console::Terminal terminal;
  VTerm* ours = terminal.Emulator();
  for (const Stream& stream : Streams()) {
    SCOPED_TRACE(stream.name);
    const std::string written = StandardOutput([&] {
      vterm_input_write(ours, kFresh.data(), kFresh.size());
      reference.Write(kFresh);
      reference.ForgetPushedOff();
      terminal.ScreenCleared();
      for (size_t at = 0; at < stream.bytes.size(); at += piece) {
        const std::string_view part = std::string_view(stream.bytes).substr(at, piece);
        vterm_input_write(ours, part.data(), part.size());
        reference.Write(part);
      }
    });
    EXPECT_EQ(FirstDifference(reference, terminal), "");
    EXPECT_EQ(FirstOtherLine(written, reference.PushedOff()), "");
  }
}

TEST(EmulatorScreenTest, HoldsLibvtermsCellsForStreamsGivenWhole) {
  Compare(std::string::npos);
}

TEST(EmulatorScreenTest, HoldsLibvtermsCellsForStreamsGivenAFewBytesAtATime) {
  Compare(3);
}

}  // namespace
