// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal emulator (libvterm) in front of the text mode: bytes in, cells of the
// screen memory out, keys turned into what a terminal sends. One object holds it all: the
// parser and its corrections, the emulator, its screen and the transcript; the console
// makes it anew at each power-on.
#pragma once

#include <vterm.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "console/screen.h"
#include "console/transcript.h"
#include "console/vterm/corrections.h"

namespace machine::console {

// Where the terminal sends what it answers and what is typed: the command's input.
using TerminalInput = std::function<void(std::string_view bytes)>;

class Terminal {
 public:
  Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  void Connect(TerminalInput input) { input_ = std::move(input); }
  // UTF-8 output with a terminal's control sequences, drawn into the text mode. When
  // something else has drawn on the screen since the terminal last did, the text mode
  // starts afresh first: cleared, the cursor at the top left.
  void Feed(std::string_view bytes);
  // The same of output parsed already, by the command's reader.
  void Feed(const parser::RecordedTokens& tokens);
  // The text on the screen that standard output has not had yet, as UTF-8 lines.
  void WriteShownText();
  // The command has asked for mouse reports.
  bool MouseReported() const { return mouseReports_; }
  // The terminal's modes as at power-on (no mouse reports, no bracketed paste, the cursor
  // keys' normal mode, the whole screen the scrolling region), the screen left as it is: a
  // command does not inherit what the one before it turned on.
  void ResetModes();
  // The cursor is at the start of a line.
  bool AtLineStart();
  // The terminal's cursor shows on the screen only while a command can type.
  void ShowCursor(bool shown);
  // The key of a name (see console.h) as the terminal sends it; false for a name it has
  // none for (keys.cpp).
  bool SendKey(std::string_view name, int modifiers);
  void SendCharacter(char32_t character, int modifiers);
  // Bytes as the terminal sends them.
  void SendBytes(std::string_view bytes);

  // The command asked for X10's mouse reports; for urxvt's encoding (corrections.h).
  bool X10Mouse() const { return corrections_.X10Mouse(); }
  bool UrxvtMouse() const { return corrections_.UrxvtMouse(); }

  // The view: the live screen, or lines of the history above it, lines back from the
  // live screen (positive) or toward it; never beyond either end (view.cpp).
  void ScrollView(int lines);
  // The live screen again, at output or a key.
  void LiveView();
  // A selection of the cells shown, from a cell to a cell (rows and columns from 0 at the
  // top left of the view), shown reversed: started at a press, drawn on by a drag. The
  // selection stays on its text as the view or the screen scrolls.
  void StartSelection(int row, int column);
  void ExtendSelection(int row, int column);
  // The button that started the selection is down still.
  bool Selecting() const { return selecting_; }
  void EndSelection() { selecting_ = false; }
  // The text selected, as UTF-8 lines ended by '\n' but the last, the blanks at their
  // ends left out; empty while nothing is selected.
  std::string SelectedText() const;
  // The command's title for the window (OSC 0 or 2) since the last call, made safe to
  // show; false when it named none.
  bool TakeTitle(std::string& title) { return corrections_.TakeTitle(title); }

  VTerm* Emulator() { return emulator_.get(); }
  const EmulatorScreen& Screen() const { return screen_; }
  // The screen starts afresh for the transcript: nothing on it is written yet.
  void ScreenCleared() { transcript_.ScreenCleared(); }

 private:
  struct EmulatorFree {
    void operator()(VTerm* vt) const { vterm_free(vt); }
  };
  // A glyph looked up, remembered by the character's lowest bits.
  struct SeenGlyph {
    uint32_t character = 0;
    uint8_t glyph = ' ';
  };
  static constexpr size_t kGlyphsRemembered = 2048;
  // A cell of the history and the screen below it: its line's number (history.h).
  struct Mark {
    uint64_t line = 0;
    int column = 0;
    auto operator<=>(const Mark&) const = default;
  };

  static int MoveCursor(VTermPos pos, VTermPos oldpos, int visible, void* user);
  static int SetProperty(VTermProp property, VTermValue* value, void* user);
  static int Bell(void* user);
  static void Answer(const char* bytes, size_t length, void* user);
  VTerm* MakeEmulator();
  bool SendCharacterKey(std::string_view name, int modifiers);
  void Drew();
  // What the corrections read of a piece, to the emulator and on to the screen.
  void Emulate();
  void DrawChanges();
  void TakeScreen();
  uint8_t Glyph(uint32_t c);
  uint8_t CellGlyph(const VTermScreenCell& cell);
  uint8_t Attribute(VTermScreenCell cell, bool selected);
  // The number of the line shown on the view's top row, and a line's cells by its number.
  uint64_t TopLine() const { return screen_.Scrolled().Total() - back_; }
  const VTermScreenCell* LineCells(uint64_t line) const;
  // The columns selected of a line, from..to (not including to); none: from == to.
  std::pair<int, int> SelectedColumns(uint64_t line) const;
  Mark MarkAt(int row, int column) const;
  void Redraw();
  // The cursor shows where the command types: while it can, on the live screen.
  bool TypingCursor() const { return cursorShown_ && cursorVisible_ && back_ == 0; }

  std::unique_ptr<VTerm, EmulatorFree> emulator_;
  Transcript transcript_;
  EmulatorScreen screen_;
  // What the emulator is given of the command's output: the parser's tokens, corrected.
  Corrections corrections_;
  // The screen's change count when the terminal last drew: anything else since means the
  // text mode is no longer the terminal's.
  uint64_t drawnChanges_ = ~uint64_t{0};
  // Where typed keys and the terminal's answers go.
  TerminalInput input_ = nullptr;
  bool cursorShown_ = false;
  // How many lines of the history the view shows above the live screen.
  int back_ = 0;
  // The rows to draw again whatever the emulator changed: the view or the selection moved.
  uint32_t redrawn_ = 0;
  // The selection, from where the press was to where the drag is; shown once dragged.
  Mark anchor_;
  Mark reach_;
  bool selected_ = false;
  bool selecting_ = false;
  // The command asked for mouse reports (X10, normal, button-event or any-event tracking).
  bool mouseReports_ = false;
  bool cursorVisible_ = true;
  // The terminal is made: the emulator's events before (its first reset) leave the text
  // mode alone, which is not the terminal's until its first output takes it.
  bool made_ = false;
  // The glyph of each of the first 2048 characters (all of one and two bytes in UTF-8) and
  // U+FFFD: a screen of random bytes is mostly those, each a search of the code page else.
  std::array<SeenGlyph, kGlyphsRemembered> glyphs_{};
};

}  // namespace machine::console
