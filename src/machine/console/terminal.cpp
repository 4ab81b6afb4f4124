// SPDX-License-Identifier: GPL-2.0-or-later
// The emulator's screen drawn into the text mode's cells: each cell of a changed row
// becomes the code page 437 glyph of its character and a VGA attribute byte.
#include <glib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "backend.h"
#include "console/attributes.h"
#include "console/corrections.h"
#include "console/emulator.h"
#include "console/flood.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "console/transcript.h"
#include "present/render.h"
#include "video/codepage.h"
#include "video/screen.h"

namespace machine::console {

namespace {

constexpr uint8_t kBlank = ' ';
// A wide character's second cell holds no character of its own.
constexpr uint32_t kWideRest = 0xFFFFFFFF;

struct EmulatorFree {
  void operator()(VTerm* vt) const { vterm_free(vt); }
};
// The emulator, from its first use to the end of the process.
std::unique_ptr<VTerm, EmulatorFree> emulator;
// The screen's change count when the terminal last drew: anything else since means the
// text mode is no longer the terminal's.
uint64_t drawnChanges = ~uint64_t{0};
// Where typed keys and the terminal's answers go.
TerminalInput input = nullptr;
bool cursorShown = false;
// The command asked for mouse reports (X10, normal, button-event or any-event tracking).
bool mouseReports = false;
bool cursorVisible = true;
// What the emulator is given of the command's output: the parser's tokens, corrected.
Corrections corrections;

void Drew() {
  drawnChanges = ++screen.changes;
}

// The glyph of a character, remembered for each of the first 2048 characters (all of one
// and two bytes in UTF-8) and U+FFFD: a screen of random bytes is mostly those, each a
// search of the code page else.
uint8_t Glyph(uint32_t c) {
  if (c == 0 || c == kWideRest) return kBlank;
  struct Seen {
    uint32_t character = 0;
    uint8_t glyph = kBlank;
  };
  static std::array<Seen, 2048> seen{};
  Seen& slot = seen[c & 0x7FF];
  if (slot.character != c) slot = {c, GlyphByte(c)};
  return slot.glyph;
}

// A cell's glyph: a character with combining marks composed first (NFC), so that e and
// U+0301 show as the code page's é; a mark nothing composes with leaves the base letter.
uint8_t CellGlyph(const VTermScreenCell& cell) {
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

bool SamePen(const VTermScreenCell& a, const VTermScreenCell& b) {
  return std::memcmp(&a.attrs, &b.attrs, sizeof a.attrs) == 0 &&
         std::memcmp(&a.fg, &b.fg, sizeof a.fg) == 0 && std::memcmp(&a.bg, &b.bg, sizeof a.bg) == 0;
}

// The VGA attribute of a cell as shown.
uint8_t Attribute(VTermState* state, VTermScreenCell cell) {
  if (ScreenReversed()) cell.attrs.reverse ^= 1;
  return CellAttribute(state, cell);
}

// The rows the emulator changed, drawn into the text mode. A cell's attribute is made
// again only where its pen differs from the cell's before it.
void DrawChanges() {
  const uint32_t rows = TakeChangedRows();
  if (rows == 0) return;
  VTermState* state = vterm_obtain_state(Emulator());
  const VTermScreenCell* last = nullptr;
  uint8_t attribute = 0;
  for (int row = 0; row < kTextModeRows; ++row) {
    if ((rows >> row & 1) == 0) continue;
    const VTermScreenCell* cells = ScreenRow(row);
    for (int column = 0; column < kTextColumns; ++column) {
      const VTermScreenCell& cell = cells[column];
      if (last == nullptr || !SamePen(cell, *last)) attribute = Attribute(state, cell);
      last = &cell;
      screen.cells[row * kTextColumns + column] = {CellGlyph(cell), attribute};
    }
  }
  Drew();
}

int MoveCursor(VTermPos pos, VTermPos, int visible, void*) {
  screen.row = pos.row + 1;
  screen.column = pos.col + 1;
  cursorVisible = visible != 0;
  screen.typingCursor = cursorShown && cursorVisible;
  Drew();
  return 1;
}

int SetProperty(VTermProp property, VTermValue* value, void*) {
  if (property == VTERM_PROP_MOUSE) mouseReports = value->number != VTERM_PROP_MOUSE_NONE;
  if (property != VTERM_PROP_CURSORVISIBLE) return 1;
  cursorVisible = value->boolean != 0;
  screen.typingCursor = cursorShown && cursorVisible;
  Drew();
  return 1;
}

int Bell(void*) {
  backend::Beep();
  return 1;
}

void Answer(const char* bytes, size_t length, void*) {
  SendBytes({bytes, length});
}

VTerm* MakeEmulator() {
  VTerm* vt = vterm_new(kTextModeRows, kTextColumns);
  vterm_set_utf8(vt, 1);
  vterm_output_set_callback(vt, Answer, nullptr);
  AttachScreen(vt, {.movecursor = MoveCursor, .settermprop = SetProperty, .bell = Bell});
  vterm_state_reset(vterm_obtain_state(vt), 1);
  return vt;
}

// The text mode afresh for the terminal, unless it is the terminal's still.
void TakeScreen() {
  if (screen.mode == ScreenMode::C && screen.changes == drawnChanges) return;
  // What the user saw there last is written before the terminal starts afresh.
  if (emulator) WriteScreen();
  ScreenCleared();
  SetMode(ScreenMode::C);
  // Sixteen backgrounds for the terminal's colours (ESC[107m, white), as a VGA console has.
  screen.brightBackgrounds = true;
  ClearScreen();
  vterm_state_reset(vterm_obtain_state(Emulator()), 1);
  corrections.Reset();
  DrawChanges();
}

}  // namespace

VTerm* Emulator() {
  if (!emulator) emulator.reset(MakeEmulator());
  return emulator.get();
}

void ConnectTerminal(TerminalInput to) {
  input = to;
}

void Feed(std::string_view bytes) {
  TakeScreen();
  corrections.Read(bytes);
  WriteToEmulator(Emulator(), corrections.Output(), corrections.Lines());
  DrawChanges();
  FlushTranscript();
}

void SendBytes(std::string_view bytes) {
  if (input != nullptr) input(bytes);
}

void WriteShownText() {
  Emulator();
  WriteScreen();
}

void ResetModes() {
  vterm_state_reset(vterm_obtain_state(Emulator()), 0);
  corrections.Reset();
  // libvterm 0.1.4's soft reset leaves the mouse's tracking and encoding as they were.
  constexpr std::string_view kMouseOff = "\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1005l\x1b[?1006l";
  vterm_input_write(Emulator(), kMouseOff.data(), kMouseOff.size());
}

bool MouseReported() {
  return mouseReports;
}

bool AtLineStart() {
  VTermPos cursor;
  vterm_state_get_cursorpos(vterm_obtain_state(Emulator()), &cursor);
  return cursor.col == 0;
}

void ShowTerminalCursor(bool shown) {
  cursorShown = shown;
  const bool typing = shown && cursorVisible;
  if (screen.typingCursor == typing) return;
  screen.typingCursor = typing;
  if (screen.changes == drawnChanges) Drew();
}

}  // namespace machine::console
