// SPDX-License-Identifier: GPL-2.0-or-later
// The window's mouse and the desktop's clipboard for the command's terminal: reports in the
// form the command asked for (the emulator's mouse functions), and pasted text as typed.
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/emulator.h"
#include "console/terminal.h"
#include "video/glyphs.h"
#include "video/screen.h"

namespace machine::console {

namespace {

constexpr char kTab = '\t';
constexpr char kLineFeed = '\n';
constexpr char kReturn = '\r';
constexpr unsigned char kFirstPrintable = ' ';
constexpr unsigned char kDelete = 0x7F;

// Pasted text without the controls that could act on the command (an Escape would end a
// bracketed paste early), line ends as Enter sends them, as xterm pastes.
std::string Typed(std::string_view utf8) {
  std::string bytes;
  bytes.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size(); ++at) {
    const auto c = static_cast<unsigned char>(utf8[at]);
    if (c == kReturn && at + 1 < utf8.size() && utf8[at + 1] == kLineFeed) continue;
    if (c == kLineFeed || c == kReturn) {
      bytes.push_back(kReturn);
    } else if (c == kTab || (c >= kFirstPrintable && c != kDelete)) {
      bytes.push_back(static_cast<char>(c));
    }
  }
  return bytes;
}

}  // namespace

bool TakesMouse() {
  return CommandRuns() && TheTerminal().MouseReported();
}

void MoveMouse(int x, int y, int modifiers) {
  if (!TakesMouse()) return;
  vterm_mouse_move(TheTerminal().Emulator(), y / CellHeight(), x / kGlyphWidth,
                   EmulatorModifiers(modifiers));
}

void PressMouse(int button, bool pressed, int modifiers) {
  if (TakesMouse()) {
    vterm_mouse_button(TheTerminal().Emulator(), button, pressed, EmulatorModifiers(modifiers));
  }
}

void Paste(std::string_view utf8) {
  if (!CommandRuns()) return;
  VTerm* vt = TheTerminal().Emulator();
  vterm_keyboard_start_paste(vt);
  SendBytes(Typed(utf8));
  vterm_keyboard_end_paste(vt);
}

}  // namespace machine::console
