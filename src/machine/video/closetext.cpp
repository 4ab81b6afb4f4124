// SPDX-License-Identifier: GPL-2.0-or-later
#include "video/closetext.h"

#include "video/codepage.h"

namespace machine {

namespace {

constexpr uint8_t kFirstPrintable = 32;
constexpr uint8_t kDelete = 127;

// A control byte in a text stands for the control character, not for its glyph's picture.
uint8_t StandIn(char32_t character) {
  const uint8_t byte = GlyphByte(character);
  return byte < kFirstPrintable || byte == kDelete ? kNoGlyph : byte;
}

}  // namespace

size_t CloseText(std::string_view utf8, std::string& bytes) {
  bytes.clear();
  size_t replaced = 0;
  for (size_t at = 0; at < utf8.size();) {
    char32_t character;
    uint8_t byte;
    if (!NextUtf8(utf8, at, character)) {
      byte = kNoGlyph;
      ++replaced;
    } else if (!TextByte(character, byte)) {
      byte = StandIn(character);
      ++replaced;
    }
    bytes.push_back(static_cast<char>(byte));
  }
  return replaced;
}

}  // namespace machine
