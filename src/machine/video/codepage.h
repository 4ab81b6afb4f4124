// SPDX-License-Identifier: GPL-2.0-or-later
// Code page 437, the PC's character set, and its crossing to the host's UTF-8. Texts are
// code page 437 bytes in the shelf file and on the screen; names, command lines, terminal
// output and the shelf tool's arguments are UTF-8. Every crossing goes through this table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace machine {

// The character that each byte's glyph shows, as the VGA's character ROM draws it; the
// control bytes 1-31 and 127 show pictures (smiling faces, arrows, the house).
extern const std::array<char32_t, 256> kCodePage437;

// The byte that stands on the screen for a character that no glyph shows.
inline constexpr uint8_t kNoGlyph = '?';

// A byte of a text as a character: the control bytes (0-31 and 127) stand for the
// control characters of the same value, every other byte for its glyph's character.
char32_t TextCharacter(uint8_t byte);
// The byte of a text character, the inverse of TextCharacter; false where there is none.
bool TextByte(char32_t character, uint8_t& byte);
// The byte whose glyph shows the character, the control bytes' pictures included. For a
// character that no glyph shows, a close one: the C library's transliteration (quotes,
// dashes, accented letters) or a table of our own (heavy and rounded box drawing, arrows,
// triangles, ✓ as √); kNoGlyph where nothing is close.
uint8_t GlyphByte(char32_t character);

// A text's bytes as UTF-8.
std::string TextToUtf8(std::string_view bytes);
// UTF-8 as a text's bytes; false, with bytes unchanged, for malformed UTF-8 or a
// character that code page 437 cannot write.
bool Utf8ToText(std::string_view utf8, std::string& bytes);

// The UTF-8 character at utf8[at], moving at past it; false for a malformed, overlong or
// surrogate sequence (at then moves one byte on).
bool NextUtf8(std::string_view utf8, size_t& at, char32_t& character);
void AppendUtf8(std::string& utf8, char32_t character);
// The character's UTF-8 bytes written at out, at most kLongestUtf8 of them; their number.
inline constexpr size_t kLongestUtf8 = 4;
size_t PutUtf8(char32_t character, char* out);

}  // namespace machine
