// SPDX-License-Identifier: GPL-2.0-or-later
#include "input/router.h"

#include "console/console.h"
#include "input/keyboard.h"
#include "input/keys.h"
#include "runtime/speech.h"
#include "video/codepage.h"

namespace machine {

namespace {

constexpr char32_t kFirstPrintable = ' ';
// With speech, Ctrl+Shift+R reads the console's screen aloud while a command has it; the
// command never gets the key (terminals give Ctrl+Shift+R no code of its own).
constexpr char32_t kReadScreen = 'R';
// Ctrl+Shift+C puts the console's selection on the desktop's clipboard, as terminals have
// it; the command never gets the key.
constexpr char32_t kCopy = 'C';
constexpr int kWindowKeyModifiers = console::kCtrl | console::kShift;

// Ctrl+Shift and the letter, of either case.
bool IsWindowKey(char32_t character, int modifiers, char32_t letter) {
  return modifiers == kWindowKeyModifiers &&
         (character == letter || character == letter - 'A' + 'a');
}

bool ReadsScreen(char32_t character, int modifiers) {
  return Speaking() && IsWindowKey(character, modifiers, kReadScreen);
}

void CharacterToBuffer(char32_t character) {
  uint8_t byte = 0;
  if (character >= kFirstPrintable && TextByte(character, byte)) AddKey(KeyOfCharacter(byte));
}

}  // namespace

bool Router::KeysToConsole() const {
  return console_.TakesKeys();
}

// Ctrl with a character gave the console the key itself; Alt goes with each character.
void Router::TextToConsole(std::string_view utf8, int modifiers) {
  if ((modifiers & console::kCtrl) != 0) return;
  if ((modifiers & console::kAlt) == 0) {
    console_.TypeText(utf8);
    return;
  }
  char32_t c = 0;
  for (size_t at = 0; at < utf8.size();) {
    if (NextUtf8(utf8, at, c)) console_.TypeCharacter(c, console::kAlt);
  }
}

void Router::RouteNamedKey(std::string_view name, int modifiers) {
  if (KeysToConsole()) {
    console_.PressKey(name, modifiers);
  } else if (const auto key = KeyByName(name)) {
    AddKey(*key);
  }
}

void Router::RouteCharacter(char32_t character, int modifiers) {
  if (KeysToConsole() && ReadsScreen(character, modifiers)) {
    SayTextScreen();
  } else if (KeysToConsole() && IsWindowKey(character, modifiers, kCopy)) {
    console_.CopySelection();
  } else if (KeysToConsole()) {
    console_.TypeCharacter(character, modifiers);
  } else {
    CharacterToBuffer(character);
  }
}

void Router::RouteText(std::string_view utf8, int modifiers) {
  if (KeysToConsole()) {
    TextToConsole(utf8, modifiers);
    return;
  }
  char32_t c = 0;
  for (size_t at = 0; at < utf8.size();) {
    if (!NextUtf8(utf8, at, c)) continue;
    // With NumLock on, a keypad digit typed with Alt held also comes as text.
    if (AltHeld() && c >= '0' && c <= '9') continue;
    CharacterToBuffer(c);
  }
}

void Router::RouteTextByte(uint8_t byte) {
  if (KeysToConsole()) {
    console_.TypeCharacter(TextCharacter(byte));
  } else {
    AddKey(KeyOfCharacter(byte));
  }
}

void Router::RouteAltCode(std::string_view digits) {
  if (KeysToConsole()) {
    int code = 0;
    for (char digit : digits) code = code * 10 + (digit - '0');
    console_.TypeCharacter(TextCharacter(static_cast<uint8_t>(code)));
    return;
  }
  AltDown();
  for (char digit : digits) AltKeypadDigit(digit - '0');
  AltUp();
}

}  // namespace machine
