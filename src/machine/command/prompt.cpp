// SPDX-License-Identifier: GPL-2.0-or-later
// The prompt: what was typed, or stuffed into the keyboard buffer, before the carriage
// return is the next command line.
#include "command/command.h"
#include "input/keyboard.h"

namespace machine::command {

namespace {

constexpr uint8_t kCarriageReturn = 13;

// Arrows and function keys edit DOS's input line; they type nothing into it.
bool Extended(const Key& key) {
  return key.character == 0 || (key.character == 0xE0 && key.scan != 0);
}

}  // namespace

bool TakeCommandLine(std::string& line) {
  line.clear();
  Key key;
  while (TakeKey(key)) {
    if (key.character == kCarriageReturn) return true;
    if (!Extended(key)) line += static_cast<char>(key.character);
  }
  return false;
}

}  // namespace machine::command
