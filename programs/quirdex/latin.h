// SPDX-License-Identifier: GPL-2.0-or-later
// Shelf texts as earlier exports wrote them, read by import --bytes: each byte b was the
// character U+00bb of a JSON string.
#pragma once

#include <string>
#include <string_view>

// The bytes of a JSON string of characters up to U+00FF; a UsageError naming where
// for any other character.
std::string BytesOfLatin(std::string_view utf8, const std::string& where);
