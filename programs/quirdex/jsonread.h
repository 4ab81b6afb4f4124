// SPDX-License-Identifier: GPL-2.0-or-later
// A shelf's JSON read safely: input of any size or shape is refused quickly, with a
// message, before it can take much time or memory.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

using Json = nlohmann::json;

// More than any shelf's export can be: 367 records of 126 bytes and what they left
// behind, each byte written as a six-character escape, is under 600 KiB.
inline constexpr size_t kMaxJsonBytes = size_t{4} << 20;

// The JSON in the file, or in standard input for "-". Refused with a UsageError ("bad
// JSON: ...") when it is larger than kMaxJsonBytes, malformed, deeper than a shelf, holds
// a key twice in one object, or more members in an array or object than a shelf has
// records; "cannot read" when the file cannot be read.
Json ReadJson(const std::string& path);

// A UsageError "bad JSON: what".
[[noreturn]] void RefuseJson(const std::string& what);
