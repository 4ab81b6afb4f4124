// SPDX-License-Identifier: GPL-2.0-or-later
// The emulator's screen drawn into the text mode's cells: each damaged cell becomes the
// code page 437 glyph of its character and a VGA attribute byte, as Neovim's terminal
// draws libvterm's damage into its own grid.
#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "backend.h"
#include "console/attributes.h"
#include "console/corrections.h"
#include "console/csiguard.h"
#include "console/emulator.h"
#include "console/flood.h"
#include "console/terminal.h"
#include "console/transcript.h"
#include "present/render.h"
#include "video/codepage.h"
#include "video/screen.h"

namespace platform::console {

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
// What the emulator is given of the command's output: whole, bounded sequences.
CsiGuard guard;

// The emulator's screen: its cells and their damage.
VTermScreen* emulatorScreen = nullptr;

VTermScreen* EmulatorScreen() {
  Emulator();
  return emulatorScreen;
}

void Drew() {
  drawnChanges = ++screen.changes;
}

TextCell CellAt(VTermPos pos) {
  VTermScreenCell cell{};
  vterm_screen_get_cell(emulatorScreen, pos, &cell);
  const uint32_t c = cell.chars[0];
  const uint8_t glyph = c == 0 || c == kWideRest ? kBlank : GlyphByte(c);
  return {glyph, CellAttribute(emulatorScreen, cell)};
}

// The packaged libvterm reports a scroll by more lines than the screen has ("ESC [ 26 T")
// as damage below its last row: only the screen's own cells are drawn.
int Damage(VTermRect rect, void*) {
  const int endRow = std::min(rect.end_row, kTextModeRows);
  const int endColumn = std::min(rect.end_col, kTextColumns);
  for (int row = std::max(rect.start_row, 0); row < endRow; ++row) {
    for (int column = std::max(rect.start_col, 0); column < endColumn; ++column) {
      screen.cells[row * kTextColumns + column] = CellAt({row, column});
    }
  }
  Drew();
  return 1;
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

int PushLine(int columns, const VTermScreenCell* cells, void*) {
  LinePushedOff(columns, cells);
  return 1;
}

int Bell(void*) {
  backend::Beep();
  return 1;
}

constexpr VTermScreenCallbacks kCallbacks{
    .damage = Damage,
    .moverect = nullptr,
    .movecursor = MoveCursor,
    .settermprop = SetProperty,
    .bell = Bell,
    .resize = nullptr,
    .sb_pushline = PushLine,
    .sb_popline = nullptr,
};

void Answer(const char* bytes, size_t length, void*) {
  SendBytes({bytes, length});
}

VTerm* MakeEmulator() {
  VTerm* vt = vterm_new(kTextModeRows, kTextColumns);
  vterm_set_utf8(vt, 1);
  vterm_output_set_callback(vt, Answer, nullptr);
  VTermScreen* vs = vterm_obtain_screen(vt);
  emulatorScreen = vs;
  vterm_screen_set_callbacks(vs, &kCallbacks, nullptr);
  // Full-screen programs draw on the second screen and give the first back as it was.
  vterm_screen_enable_altscreen(vs, 1);
  vterm_screen_set_damage_merge(vs, VTERM_DAMAGE_SCROLL);
  vterm_screen_reset(vs, 1);
  return vt;
}

// The text mode afresh for the terminal, unless it is the terminal's still.
void TakeScreen() {
  if (screen.mode == ScreenMode::C && screen.changes == drawnChanges) return;
  // What the user saw there last is written before the terminal starts afresh.
  if (emulator) WriteScreen(emulatorScreen);
  ScreenCleared();
  SetMode(ScreenMode::C);
  // Sixteen backgrounds for the terminal's colours (ESC[107m, white), as a VGA console has.
  screen.brightBackgrounds = true;
  ClearScreen();
  vterm_screen_reset(EmulatorScreen(), 1);
  ResetCorrections();
  vterm_screen_flush_damage(EmulatorScreen());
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
  std::string guarded;
  guard.Feed(bytes, guarded);
  const std::string corrected = Corrected(guarded);
  WriteToEmulator(Emulator(), corrected, AsciiFrom());
  vterm_screen_flush_damage(EmulatorScreen());
  FlushTranscript();
}

void SendBytes(std::string_view bytes) {
  if (input != nullptr) input(bytes);
}

void WriteShownText() {
  WriteScreen(EmulatorScreen());
}

void ResetModes() {
  vterm_state_reset(vterm_obtain_state(Emulator()), 0);
  ResetCorrections();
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

}  // namespace platform::console
