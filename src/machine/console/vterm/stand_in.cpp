// SPDX-License-Identifier: GPL-2.0-or-later
// A character's first byte is never another's following byte, so the two are found byte by
// byte. Random bytes make U+FFFD of every other character or so: the text is written in
// place rather than in pieces.
#include "console/vterm/stand_in.h"

#include <algorithm>
#include <cstring>

namespace machine::console {

namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";
// U+FFFD and after it U+FFFE and U+FFFF, which libvterm's decoder makes U+FFFD.
constexpr uint8_t kLastOfReplacement = 0xBD, kLastOfNonCharacter = 0xBF;
constexpr std::string_view kStandInUtf8 = "\xCB\xBF";
// Each stand-in in the text grows by a byte: by half at the most.
constexpr size_t kMostGrowth = 2;

bool At(const char* at, const char* end, std::string_view character) {
  return static_cast<size_t>(end - at) >= character.size() &&
         std::memcmp(at, character.data(), character.size()) == 0;
}

bool ShownAsReplacement(const char* at, const char* end) {
  if (static_cast<size_t>(end - at) < kReplacementUtf8.size() || at[1] != kReplacementUtf8[1]) {
    return false;
  }
  const auto last = static_cast<uint8_t>(at[2]);
  return last >= kLastOfReplacement && last <= kLastOfNonCharacter;
}

}  // namespace

void AppendSwapped(std::string& out, std::string_view utf8) {
  const size_t start = out.size();
  out.resize(start + utf8.size() + utf8.size() / kMostGrowth);
  char* into = out.data() + start;
  const char* end = utf8.data() + utf8.size();
  for (const char* at = utf8.data(); at < end;) {
    if (*at == kReplacementUtf8[0] && ShownAsReplacement(at, end)) {
      into = std::copy(kStandInUtf8.begin(), kStandInUtf8.end(), into);
      at += kReplacementUtf8.size();
    } else if (*at == kStandInUtf8[0] && At(at, end, kStandInUtf8)) {
      into = std::copy(kReplacementUtf8.begin(), kReplacementUtf8.end(), into);
      at += kStandInUtf8.size();
    } else {
      *into++ = *at++;
    }
  }
  out.resize(static_cast<size_t>(into - out.data()));
}

}  // namespace machine::console
