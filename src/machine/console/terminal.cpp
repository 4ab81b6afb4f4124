// SPDX-License-Identifier: GPL-2.0-or-later
// The emulator's screen drawn into the text mode's cells: each cell of a changed row
// becomes the code page 437 glyph of its character and a VGA attribute byte.
#include "console/terminal.h"

#include <glib.h>

#include <cstring>
#include <string>

#include "backend.h"
#include "console/emulator.h"
#include "console/vterm/attributes.h"
#include "console/vterm/flood.h"
#include "present/render.h"
#include "video/codepage.h"
#include "video/screen.h"

namespace machine::console {

namespace {

constexpr uint8_t kBlank = ' ';
// A wide character's second cell holds no character of its own.
constexpr uint32_t kWideRest = 0xFFFFFFFF;

bool SamePen(const VTermScreenCell& a, const VTermScreenCell& b) {
  return std::memcmp(&a.attrs, &b.attrs, sizeof a.attrs) == 0 &&
         std::memcmp(&a.fg, &b.fg, sizeof a.fg) == 0 && std::memcmp(&a.bg, &b.bg, sizeof a.bg) == 0;
}

Terminal& Of(void* user) {
  return *static_cast<Terminal*>(user);
}

}  // namespace

Terminal::Terminal()
    : emulator_(MakeEmulator()),
      screen_(emulator_.get(), {MoveCursor, SetProperty, Bell, this}, transcript_) {
  vterm_state_reset(vterm_obtain_state(emulator_.get()), 1);
  made_ = true;
}

VTerm* Terminal::MakeEmulator() {
  VTerm* vt = vterm_new(kTextModeRows, kTextColumns);
  vterm_set_utf8(vt, 1);
  vterm_output_set_callback(vt, Answer, this);
  return vt;
}

void Terminal::Drew() {
  drawnChanges_ = ++screen.changes;
}

uint8_t Terminal::Glyph(uint32_t c) {
  if (c == 0 || c == kWideRest) return kBlank;
  SeenGlyph& slot = glyphs_[c & (kGlyphsRemembered - 1)];
  if (slot.character != c) slot = {c, GlyphByte(c)};
  return slot.glyph;
}

// A cell's glyph: a character with combining marks composed first (NFC), so that e and
// U+0301 show as the code page's é; a mark nothing composes with leaves the base letter.
uint8_t Terminal::CellGlyph(const VTermScreenCell& cell) {
  if (cell.chars[1] == 0) return Glyph(cell.chars[0]);
  std::string utf8;
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
    AppendUtf8(utf8, cell.chars[i]);
  }
  gchar* composed =
      g_utf8_normalize(utf8.data(), static_cast<gssize>(utf8.size()), G_NORMALIZE_NFC);
  if (composed == nullptr) return Glyph(cell.chars[0]);
  const gunichar first = g_utf8_get_char(composed);
  g_free(composed);
  return Glyph(first);
}

// The VGA attribute of a cell as shown.
uint8_t Terminal::Attribute(VTermScreenCell cell, bool selected) {
  if (screen_.Reversed() != selected) cell.attrs.reverse ^= 1;
  return CellAttribute(vterm_obtain_state(emulator_.get()), cell);
}

// The rows the emulator changed, drawn into the text mode. A cell's attribute is made
// again only where its pen or its being selected differs from the cell's before it.
void Terminal::DrawChanges() {
  const uint32_t rows = screen_.TakeChangedRows() | std::exchange(redrawn_, 0);
  if (rows == 0) return;
  const VTermScreenCell* last = nullptr;
  bool lastSelected = false;
  uint8_t attribute = 0;
  for (int row = 0; row < kTextModeRows; ++row) {
    if ((rows >> row & 1) == 0) continue;
    const VTermScreenCell* cells = LineCells(TopLine() + row);
    const auto [from, to] = SelectedColumns(TopLine() + row);
    for (int column = 0; column < kTextColumns; ++column) {
      const VTermScreenCell& cell = cells[column];
      const bool selected = column >= from && column < to;
      if (last == nullptr || selected != lastSelected || !SamePen(cell, *last)) {
        attribute = Attribute(cell, selected);
      }
      last = &cell;
      lastSelected = selected;
      screen.cells[row * kTextColumns + column] = {CellGlyph(cell), attribute};
    }
  }
  Drew();
}

int Terminal::MoveCursor(VTermPos pos, VTermPos, int visible, void* user) {
  Terminal& self = Of(user);
  self.cursorVisible_ = visible != 0;
  if (!self.made_) return 1;
  screen.row = pos.row + 1;
  screen.column = pos.col + 1;
  screen.typingCursor = self.TypingCursor();
  self.Drew();
  return 1;
}

int Terminal::SetProperty(VTermProp property, VTermValue* value, void* user) {
  Terminal& self = Of(user);
  if (property == VTERM_PROP_MOUSE) self.mouseReports_ = value->number != VTERM_PROP_MOUSE_NONE;
  if (property != VTERM_PROP_CURSORVISIBLE) return 1;
  self.cursorVisible_ = value->boolean != 0;
  if (!self.made_) return 1;
  screen.typingCursor = self.TypingCursor();
  self.Drew();
  return 1;
}

int Terminal::Bell(void*) {
  backend::Beep();
  return 1;
}

void Terminal::Answer(const char* bytes, size_t length, void* user) {
  Terminal& self = Of(user);
  const std::string_view answer(bytes, length);
  if (self.UrxvtMouse()) {
    self.SendBytes(UrxvtReport(answer));
  } else {
    self.SendBytes(answer);
  }
}

// The text mode afresh for the terminal, unless it is the terminal's still.
void Terminal::TakeScreen() {
  if (screen.mode == ScreenMode::C && screen.changes == drawnChanges_) return;
  // What the user saw there last is written before the terminal starts afresh.
  transcript_.WriteScreen(screen_);
  transcript_.ScreenCleared();
  SetMode(ScreenMode::C);
  // Sixteen backgrounds for the terminal's colours (ESC[107m, white), as a VGA console has.
  screen.brightBackgrounds = true;
  ClearScreen();
  vterm_state_reset(vterm_obtain_state(emulator_.get()), 1);
  corrections_.Reset();
  back_ = 0;
  selected_ = false;
  DrawChanges();
}

void Terminal::Feed(std::string_view bytes) {
  TakeScreen();
  if (!bytes.empty()) LiveView();
  corrections_.Read(bytes);
  Emulate();
}

void Terminal::Feed(const parser::RecordedTokens& tokens) {
  TakeScreen();
  if (!tokens.Empty()) LiveView();
  corrections_.Read(tokens);
  Emulate();
}

void Terminal::Emulate() {
  WriteToEmulator(emulator_.get(), screen_, transcript_, corrections_);
  DrawChanges();
  transcript_.Flush();
}

void Terminal::SendBytes(std::string_view bytes) {
  if (input_ != nullptr) input_(bytes);
}

void Terminal::WriteShownText() {
  transcript_.WriteScreen(screen_);
}

void Terminal::ResetModes() {
  vterm_state_reset(vterm_obtain_state(emulator_.get()), 0);
  corrections_.Reset();
  // libvterm 0.1.4's soft reset leaves the mouse's tracking and encoding as they were.
  constexpr std::string_view kMouseOff =
      "\x1b[?1000l\x1b[?1002l\x1b[?1003l"
      "\x1b[?1005l\x1b[?1006l\x1b[?1015l";
  vterm_input_write(emulator_.get(), kMouseOff.data(), kMouseOff.size());
}

bool Terminal::AtLineStart() {
  VTermPos cursor;
  vterm_state_get_cursorpos(vterm_obtain_state(emulator_.get()), &cursor);
  return cursor.col == 0;
}

void Terminal::ShowCursor(bool shown) {
  cursorShown_ = shown;
  const bool typing = TypingCursor();
  if (screen.typingCursor == typing) return;
  screen.typingCursor = typing;
  if (screen.changes == drawnChanges_) Drew();
}

}  // namespace machine::console
