// SPDX-License-Identifier: GPL-2.0-or-later
// The window's mouse and the desktop's clipboard for the command's terminal: reports in the
// form the command asked for (the emulator's mouse functions), selections and the wheel's
// view of the history where it asked for none, and pasted text as typed.
#include <algorithm>
#include <string>
#include <string_view>

#include "backend.h"
#include "console/console.h"
#include "console/emulator.h"
#include "console/state.h"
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

constexpr std::string_view kCsi = "\x1b[";
// urxvt's encoding: the button, the column and the row in decimal, the button plus 32.
constexpr int kButtonOffset = 32;
constexpr char kReportEnd = 'M';

// The lines a notch of the wheel moves the view of the history, as xterm's.
constexpr int kWheelLines = 5;

}  // namespace

std::string UrxvtReport(std::string_view answer) {
  if (!answer.starts_with(kCsi) || !answer.ends_with(kReportEnd)) return std::string(answer);
  const std::string_view fields = answer.substr(kCsi.size(), answer.size() - kCsi.size() - 1);
  if (fields.find_first_not_of("0123456789;") != std::string_view::npos ||
      std::count(fields.begin(), fields.end(), ';') != 2) {
    return std::string(answer);
  }
  const size_t semicolon = fields.find(';');
  const int button = std::stoi(std::string(fields.substr(0, semicolon)));
  return std::string(kCsi) + std::to_string(button + kButtonOffset) +
         std::string(fields.substr(semicolon)) + kReportEnd;
}

bool Console::TakesMouse() const {
  return CommandRuns() && state_->terminal.MouseReported();
}

void Console::MoveMouse(int x, int y, int modifiers) {
  if (!TakesMouse()) return;
  vterm_mouse_move(state_->terminal.Emulator(), y / CellHeight(), x / kGlyphWidth,
                   EmulatorModifiers(modifiers));
}

// X10's reports are of presses alone, without modifiers.
void Console::PressMouse(int button, bool pressed, int modifiers) {
  if (!TakesMouse()) return;
  Terminal& terminal = state_->terminal;
  if (terminal.X10Mouse()) {
    if (!pressed) return;
    modifiers = 0;
  }
  vterm_mouse_button(terminal.Emulator(), button, pressed, EmulatorModifiers(modifiers));
}

bool Console::Selects(int modifiers) const {
  return CommandRuns() && (!state_->terminal.MouseReported() || (modifiers & kShift) != 0);
}

void Console::PressToSelect(int x, int y, bool pressed) {
  Terminal& terminal = state_->terminal;
  if (pressed) {
    terminal.StartSelection(y / CellHeight(), x / kGlyphWidth);
    return;
  }
  if (!terminal.Selecting()) return;
  terminal.EndSelection();
  const std::string text = terminal.SelectedText();
  if (!text.empty()) backend::OfferSelection(text, false);
}

void Console::DragTo(int x, int y) {
  Terminal& terminal = state_->terminal;
  if (terminal.Selecting()) terminal.ExtendSelection(y / CellHeight(), x / kGlyphWidth);
}

bool Console::Dragging() const {
  return state_->terminal.Selecting();
}

void Console::CopySelection() {
  const std::string text = state_->terminal.SelectedText();
  if (!text.empty()) backend::OfferSelection(text, true);
}

void Console::TurnWheel(int notches) {
  if (CommandRuns() && !TakesMouse()) state_->terminal.ScrollView(notches * kWheelLines);
}

void Console::Paste(std::string_view utf8) {
  if (!CommandRuns()) return;
  Terminal& terminal = state_->terminal;
  VTerm* vt = terminal.Emulator();
  vterm_keyboard_start_paste(vt);
  terminal.SendBytes(Typed(utf8));
  vterm_keyboard_end_paste(vt);
}

}  // namespace machine::console
