// SPDX-License-Identifier: GPL-2.0-or-later
// The emulator's screen: the cells libvterm's state layer writes, kept as tmux keeps its
// grid, each buffer's rows an order of their own, so that a scroll of whole rows moves
// row numbers, not cells. It holds what libvterm's screen layer holds (characters, pen,
// the alternate screen, the protected cells, the whole screen's reverse video), and hands
// the lines that scroll off the top of the first screen to its history and the transcript
// as they stand.
#pragma once

#include <vterm.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/history.h"
#include "video/screen.h"

namespace machine::console {

class Transcript;

// What the screen passes on of the state's events that are not its own, with the user
// pointer it was made with.
struct ScreenEvents {
  int (*movecursor)(VTermPos pos, VTermPos oldpos, int visible, void* user);
  int (*settermprop)(VTermProp property, VTermValue* value, void* user);
  int (*bell)(void* user);
  void* user;
};

class EmulatorScreen {
 public:
  // Takes the emulator's state; made blank, the first screen shown.
  EmulatorScreen(VTerm* vt, const ScreenEvents& events, Transcript& transcript);
  EmulatorScreen(const EmulatorScreen&) = delete;
  EmulatorScreen& operator=(const EmulatorScreen&) = delete;

  // A row of the screen shown, its cells left to right (a wide character's second cell
  // holds the character 0xFFFFFFFF); the whole screen's reverse video is not in them.
  const VTermScreenCell* Row(int row) const { return RowAt(row).cells.data(); }
  // The whole screen is in reverse video (DECSCNM).
  bool Reversed() const { return reverseScreen_; }
  // The rows changed since the last call, one bit each from the top row's lowest.
  uint32_t TakeChangedRows();
  // The lines that scrolled off the top of the first screen.
  const History& Scrolled() const { return history_; }
  // Lines of text, count of them, each ended by '\n', that scrolled off without the
  // emulator's drawing them (flood.h): in the pen of now, for the history, and for the
  // transcript.
  void TextPushedOff(std::string_view lines, size_t count);
  // The emulator is given U+FFFD's stand-in (vterm/stand_in.h) for it, and U+FFFD for the
  // stand-in: its glyphs are swapped back.
  void StandIn(bool given) { standIn_ = given; }

 private:
  struct ScreenRow {
    std::array<VTermScreenCell, kTextColumns> cells{};
    // The cells a selective erase leaves (DECSCA).
    std::array<bool, kTextColumns> guarded{};
  };
  // A screen's rows, where order[row] is the row of the screen kept in rows.
  struct Buffer {
    std::array<ScreenRow, kTextModeRows> rows;
    std::array<int, kTextModeRows> order{};
  };

  // libvterm's state callbacks, the screen as their user.
  static int PutGlyph(VTermGlyphInfo* info, VTermPos pos, void* user);
  static int MoveCursor(VTermPos pos, VTermPos oldpos, int visible, void* user);
  static int ScrollRect(VTermRect rect, int downward, int rightward, void* user);
  static int MoveRect(VTermRect dest, VTermRect src, void* user);
  static int Erase(VTermRect rect, int selective, void* user);
  static int SetPenAttribute(VTermAttr attribute, VTermValue* value, void* user);
  static int SetProperty(VTermProp property, VTermValue* value, void* user);
  static int Bell(void* user);
  static int SetLineInfo(int row, const VTermLineInfo* now, const VTermLineInfo* before,
                         void* user);
  static const VTermStateCallbacks kCallbacks;

  ScreenRow& RowAt(int row) { return shown_->rows[shown_->order[row]]; }
  const ScreenRow& RowAt(int row) const { return shown_->rows[shown_->order[row]]; }
  void Changed(int from, int to);
  VTermScreenCell Blank(const VTermLineInfo& info) const;
  void EraseRows(VTermRect rect, bool selective);
  void SingleWidthRowsIn(VTermRect rect, int downward);
  bool ScrollRows(VTermRect rect, int downward);

  std::array<Buffer, 2> buffers_;
  Buffer* shown_ = &buffers_[0];
  VTermState* state_;
  ScreenEvents events_;
  Transcript& transcript_;
  History history_;
  // The pen glyphs are written and cells erased with: its attributes and colours, in a
  // cell that holds no character.
  VTermScreenCell pen_{};
  bool reverseScreen_ = false;
  bool standIn_ = false;
  uint32_t changedRows_ = 0;
};

}  // namespace machine::console
