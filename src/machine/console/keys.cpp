// SPDX-License-Identifier: GPL-2.0-or-later
// Keys for the command's terminal as xterm sends them (with its Meta sending Escape): the
// keyboard's names for keys without text, each with the emulator's key, and characters
// with Ctrl and Alt by X's own rule.
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/emulator.h"
#include "console/terminal.h"
#include "video/codepage.h"

namespace machine::console {

namespace {

struct TerminalKey {
  std::string_view name;
  VTermKey key;
};

// The keys that xterm sends as a character of their own whatever Shift and Ctrl, Alt
// putting an Escape in front: the emulator would send Ctrl+Enter as ESC[13;5u. Shift+Tab is
// the back tab, Ctrl+Backspace a backspace character.
struct CharacterKey {
  std::string_view name;
  VTermKey key;
  int kept;  // the modifiers that reach the emulator
};
constexpr CharacterKey kCharacterKeys[] = {
    {"Enter", VTERM_KEY_ENTER, 0},
    {"Tab", VTERM_KEY_TAB, kShift},
    {"Backspace", VTERM_KEY_BACKSPACE, 0},
    {"Esc", VTERM_KEY_ESCAPE, 0},
};

constexpr TerminalKey kTerminalKeys[] = {
    {"Up", VTERM_KEY_UP},
    {"Down", VTERM_KEY_DOWN},
    {"Left", VTERM_KEY_LEFT},
    {"Right", VTERM_KEY_RIGHT},
    {"Ins", VTERM_KEY_INS},
    {"Del", VTERM_KEY_DEL},
    {"Home", VTERM_KEY_HOME},
    {"End", VTERM_KEY_END},
    {"PgUp", VTERM_KEY_PAGEUP},
    {"PgDn", VTERM_KEY_PAGEDOWN},
    {"F1", VTermKey(VTERM_KEY_FUNCTION(1))},
    {"F2", VTermKey(VTERM_KEY_FUNCTION(2))},
    {"F3", VTermKey(VTERM_KEY_FUNCTION(3))},
    {"F4", VTermKey(VTERM_KEY_FUNCTION(4))},
    {"F5", VTermKey(VTERM_KEY_FUNCTION(5))},
    {"F6", VTermKey(VTERM_KEY_FUNCTION(6))},
    {"F7", VTermKey(VTERM_KEY_FUNCTION(7))},
    {"F8", VTermKey(VTERM_KEY_FUNCTION(8))},
    {"F9", VTermKey(VTERM_KEY_FUNCTION(9))},
    {"F10", VTermKey(VTERM_KEY_FUNCTION(10))},
    {"F11", VTermKey(VTERM_KEY_FUNCTION(11))},
    {"F12", VTermKey(VTERM_KEY_FUNCTION(12))},
};

constexpr std::string_view kCtrlPrefix = "Ctrl+";

constexpr char kEscape = '\x1B';
constexpr char kBackspace = '\b';
constexpr char32_t kControlBits = 0x1F;
constexpr char32_t kDelete = 0x7F;

// The character Ctrl makes of one, as X does for xterm (XLookupString): the letters and
// @ [ \ ] ^ _ ` and Space their control characters; 2 to 8, / and ? the ones of the
// PC's keyboard; any other character stays itself.
char32_t Control(char32_t c) {
  if ((c >= '@' && c < kDelete) || c == ' ') return c & kControlBits;
  if (c == '2') return 0;
  if (c >= '3' && c <= '7') return c - '3' + kEscape;
  if (c == '8' || c == '?') return kDelete;
  if (c == '/') return '_' & kControlBits;
  return c;
}

}  // namespace

bool Terminal::SendCharacterKey(std::string_view name, int modifiers) {
  for (const CharacterKey& row : kCharacterKeys) {
    if (row.name != name) continue;
    if ((modifiers & kAlt) != 0) SendBytes({&kEscape, 1});
    if (row.key == VTERM_KEY_BACKSPACE && (modifiers & kCtrl) != 0) {
      SendBytes({&kBackspace, 1});
    } else {
      vterm_keyboard_key(emulator_.get(), row.key, EmulatorModifiers(modifiers & row.kept));
    }
    return true;
  }
  return false;
}

bool Terminal::SendKey(std::string_view name, int modifiers) {
  if (name.starts_with(kCtrlPrefix)) {
    name.remove_prefix(kCtrlPrefix.size());
    modifiers |= kCtrl;
    // Ctrl with a letter: the letter's control character.
    if (name.size() == 1) {
      SendCharacter(static_cast<unsigned char>(name.front()), modifiers);
      return true;
    }
  }
  if (name == "Space") {
    SendCharacter(' ', modifiers);
    return true;
  }
  if (SendCharacterKey(name, modifiers)) return true;
  for (const TerminalKey& row : kTerminalKeys) {
    if (row.name != name) continue;
    vterm_keyboard_key(emulator_.get(), row.key, EmulatorModifiers(modifiers));
    return true;
  }
  return false;
}

// Shift has made the character already; Ctrl makes it a control character, Alt puts an
// Escape in front.
void Terminal::SendCharacter(char32_t character, int modifiers) {
  std::string bytes;
  if ((modifiers & kAlt) != 0) bytes += kEscape;
  if ((modifiers & kCtrl) != 0) character = Control(character);
  AppendUtf8(bytes, character);
  SendBytes(bytes);
}

}  // namespace machine::console
