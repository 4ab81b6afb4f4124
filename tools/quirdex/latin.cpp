// SPDX-License-Identifier: GPL-2.0-or-later
#include "latin.h"

#include "quirdex.h"

namespace {
constexpr unsigned char kFirstNonAscii = 0x80;
// U+0080 to U+00FF take two UTF-8 bytes: 110000hh 10llllll.
constexpr unsigned char kTwoByteLead = 0xC0;
constexpr unsigned char kLastLead = 0xC3;
constexpr unsigned char kLowBits = 0x3F;
constexpr int kLowBitCount = 6;
}  // namespace

std::string BytesOfLatin(std::string_view utf8, const std::string& where) {
  std::string bytes;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < kFirstNonAscii) {
      bytes += utf8[i];
    } else if (lead >= kTwoByteLead && lead <= kLastLead && i + 1 < utf8.size()) {
      const auto next = static_cast<unsigned char>(utf8[++i]);
      bytes += static_cast<char>((lead & ~kTwoByteLead) << kLowBitCount | (next & kLowBits));
    } else {
      throw UsageError{"bad JSON: " + where + ": a character above \\u00ff"};
    }
  }
  return bytes;
}
