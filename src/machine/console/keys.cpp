// SPDX-License-Identifier: GPL-2.0-or-later
// Keys for the command's terminal: the keyboard's names for keys without text, each
// with the emulator's key, which sends what xterm sends for it.
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/emulator.h"
#include "console/terminal.h"

namespace platform::console {

namespace {

struct TerminalKey {
  std::string_view name;
  VTermKey key;
};

constexpr TerminalKey kTerminalKeys[] = {
    {"Enter", VTERM_KEY_ENTER},
    {"Tab", VTERM_KEY_TAB},
    {"Backspace", VTERM_KEY_BACKSPACE},
    {"Esc", VTERM_KEY_ESCAPE},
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

VTermModifier Modifiers(int modifiers) {
  // The console's bits are the emulator's.
  return static_cast<VTermModifier>(modifiers & VTERM_ALL_MODS_MASK);
}

char32_t Lower(char32_t c) {
  return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

constexpr char kEscape = '\x1B';
constexpr char kControlBits = 0x1F;

}  // namespace

bool SendKey(std::string_view name, int modifiers) {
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
  for (const TerminalKey& row : kTerminalKeys) {
    if (row.name != name) continue;
    vterm_keyboard_key(Emulator(), row.key, Modifiers(modifiers));
    return true;
  }
  return false;
}

// Ctrl with a letter is the letter's control character, as the PC's keyboard and xterm
// give it; the emulator would send Ctrl+I, J and M in a form of its own.
void SendCharacter(char32_t character, int modifiers) {
  character = Lower(character);
  if ((modifiers & kCtrl) != 0 && character >= 'a' && character <= 'z') {
    std::string bytes;
    if ((modifiers & kAlt) != 0) bytes += kEscape;
    bytes += static_cast<char>(character & kControlBits);
    SendBytes(bytes);
    return;
  }
  vterm_keyboard_unichar(Emulator(), character, Modifiers(modifiers));
}

}  // namespace platform::console
