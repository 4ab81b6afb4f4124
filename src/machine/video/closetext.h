// SPDX-License-Identifier: GPL-2.0-or-later
// UTF-8 as close as code page 437 can write it, for a name that must become a text
// whatever letters it holds: a user's directory, a desktop entry's name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace machine {

// UTF-8 as a text's bytes, one byte a character: a character that code page 437 writes is
// its byte (as Utf8ToText gives it), one it lacks the byte that the console shows for it
// (GlyphByte: "L" for "Ł", "-" for "–"), and kNoGlyph where nothing is close, where that
// would be a control byte's picture, and for each byte of malformed UTF-8. Returns how many
// characters were written as another.
size_t CloseText(std::string_view utf8, std::string& bytes);

}  // namespace machine
