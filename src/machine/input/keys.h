// SPDX-License-Identifier: GPL-2.0-or-later
// The keys the system knows by name, with what the BIOS puts into the buffer for them.
// The headless runner reads these names from its scripts; the window maps host keys onto them.
#pragma once

#include <optional>
#include <string_view>

#include "input/keyboard.h"

namespace machine {

struct NamedKey {
  std::string_view name;
  Key key;
};

// The key of a name such as "Enter", "F5", "Ctrl+Left" or "Ctrl+C" (Ctrl+A to Ctrl+Z);
// nothing for an unknown name.
std::optional<Key> KeyByName(std::string_view name);
// The key a printable character gives on a US keyboard (character and scan code).
Key KeyOfCharacter(uint8_t character);

// Whether a text is what Inkey reads for a key this keyboard can give: one character 1-255
// (each can be typed with Alt on the numeric keypad), or code 0 and the scan code of an
// extended key of the table above. Alt with the number 0 gives code 0 and scan code 0.
bool IsOneKey(std::string_view text);

}  // namespace machine
