// SPDX-License-Identifier: GPL-2.0-or-later
// Where the host keyboard's keys go: to a command's console while it takes keys (a
// command runs, or its failure waits for a key), else into the keyboard buffer as the
// BIOS puts them. Every backend hands its keys here, so the choice is made once.
#pragma once

#include <cstdint>
#include <string_view>

namespace machine {

namespace console {
class Console;
}

// The session's router, to the session's console (runtime/session.h).
class Router {
 public:
  explicit Router(console::Console& console) : console_(console) {}
  Router(const Router&) = delete;
  Router& operator=(const Router&) = delete;

  // Whether the keys are the console's now. A backend reads its host's keys by another
  // table then (the console takes Ctrl and Alt as modifiers of any key, the buffer has
  // Alt's keypad code), and asks which.
  bool KeysToConsole() const;

  // A key without text by its name (keys.h), with the console's modifiers (console.h):
  // the console takes it as named; the buffer takes the BIOS's key of that name, if any.
  void RouteNamedKey(std::string_view name, int modifiers = 0);
  // A character typed, with the console's modifiers: the console takes it as typed; the
  // buffer takes a printable one as its code page byte, where it has one.
  void RouteCharacter(char32_t character, int modifiers = 0);
  // Text typed (UTF-8), with the console's modifiers held: the console takes it whole;
  // with Alt, a character at a time with Alt, as the text keeps what Shift and the layout
  // made of the key (Alt+Shift+. is Alt+>); with Ctrl not at all, since it had the key
  // itself (RouteCharacter). The buffer takes it a character at a time, but for digits
  // with Alt held, which belong to the keypad code being typed.
  void RouteText(std::string_view utf8, int modifiers = 0);

  // A code page byte as a key: the console takes its character; the buffer the byte.
  void RouteTextByte(uint8_t byte);
  // Alt held while the keypad's digits spell a character code: the console takes the
  // character of that code; the buffer takes the digits as the BIOS composes them.
  void RouteAltCode(std::string_view digits);

 private:
  void TextToConsole(std::string_view utf8, int modifiers);

  console::Console& console_;
};

}  // namespace machine
