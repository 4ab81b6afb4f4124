// SPDX-License-Identifier: GPL-2.0-or-later
// The emulator's screen drawn into the text mode's cells: each damaged cell becomes the
// code page 437 glyph of its character and a VGA attribute byte, as Neovim's terminal
// draws libvterm's damage into its own grid.
#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "backend.h"
#include "console/csiguard.h"
#include "console/emulator.h"
#include "console/terminal.h"
#include "present/render.h"
#include "video/codepage.h"
#include "video/screen.h"

namespace platform::console {

namespace {

constexpr uint8_t kDefaultForeground = 7;
constexpr uint8_t kDefaultBackground = 0;
constexpr uint8_t kBlinkBit = 0x80;
constexpr uint8_t kBlank = ' ';
// A wide character's second cell holds no character of its own.
constexpr uint32_t kWideRest = 0xFFFFFFFF;

// The terminal's sixteen colours come in ANSI order (black, red, green, yellow, blue,
// magenta, cyan, white, then the bright ones); the VGA numbers them blue first.
constexpr std::array<uint8_t, 16> kAnsiToVga{0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
constexpr int kAnsiColours = 16;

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

// A colour beyond the sixteen as the nearest of the palette's.
uint8_t Nearest(VTermColor colour) {
  vterm_screen_convert_color_to_rgb(emulatorScreen, &colour);
  int best = 0;
  int bestDistance = 1 << 30;
  for (int a = 0; a < kAttributes; ++a) {
    const Rgb6& c = screen.palette[a];
    const int dr = Dac8(c.red) - colour.rgb.red;
    const int dg = Dac8(c.green) - colour.rgb.green;
    const int db = Dac8(c.blue) - colour.rgb.blue;
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      best = a;
      bestDistance = distance;
    }
  }
  return static_cast<uint8_t>(best);
}

uint8_t Attribute(const VTermColor& colour, bool isDefault, uint8_t fallback) {
  if (isDefault) return fallback;
  if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx < kAnsiColours) {
    return kAnsiToVga[colour.indexed.idx];
  }
  return Nearest(colour);
}

TextCell CellAt(VTermPos pos) {
  VTermScreenCell cell{};
  vterm_screen_get_cell(emulatorScreen, pos, &cell);
  uint8_t ink = Attribute(cell.fg, VTERM_COLOR_IS_DEFAULT_FG(&cell.fg), kDefaultForeground);
  uint8_t paper = Attribute(cell.bg, VTERM_COLOR_IS_DEFAULT_BG(&cell.bg), kDefaultBackground);
  if (cell.attrs.reverse) std::swap(ink, paper);
  const uint32_t c = cell.chars[0];
  const uint8_t glyph = c == 0 || c == kWideRest ? kBlank : GlyphByte(c);
  // The text mode has eight backgrounds: bit 7 blinks.
  const uint8_t blink = cell.attrs.blink ? kBlinkBit : 0;
  return {glyph, static_cast<uint8_t>((ink & 0x0F) | (paper & 0x07) << 4 | blink)};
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

constexpr VTermScreenCallbacks kCallbacks{
    .damage = Damage,
    .moverect = nullptr,
    .movecursor = MoveCursor,
    .settermprop = SetProperty,
    .bell = Bell,
    .resize = nullptr,
    .sb_pushline = nullptr,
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
  // As the VGA's text mode: bold is the bright half of the sixteen colours.
  vterm_state_set_bold_highbright(vterm_obtain_state(vt), 1);
  vterm_screen_reset(vs, 1);
  return vt;
}

// The text mode afresh for the terminal, unless it is the terminal's still.
void TakeScreen() {
  if (screen.mode == ScreenMode::C && screen.changes == drawnChanges) return;
  SetMode(ScreenMode::C);
  ClearScreen();
  vterm_screen_reset(EmulatorScreen(), 1);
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
  vterm_input_write(Emulator(), guarded.data(), guarded.size());
  vterm_screen_flush_damage(EmulatorScreen());
}

void SendBytes(std::string_view bytes) {
  if (input != nullptr) input(bytes);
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
