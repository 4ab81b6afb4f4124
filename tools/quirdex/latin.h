// Shelf texts in JSON. A text is bytes, not UTF-8: each byte b is the character U+00bb
// of a JSON string, so ASCII reads as itself and every other byte is written as a
// \u00XX escape (\u0000 to \u001f, \u007f to \u00ff).
#pragma once

#include <string>
#include <string_view>

// The UTF-8 that a JSON library takes for a string of the characters U+0000 to U+00FF.
std::string LatinOfBytes(std::string_view bytes);

// The bytes of a JSON string of characters up to U+00FF; a UsageError naming where
// for any other character.
std::string BytesOfLatin(std::string_view utf8, const std::string& where);
