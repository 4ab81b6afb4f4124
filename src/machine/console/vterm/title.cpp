// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/vterm/title.h"

#include "backend.h"
#include "video/codepage.h"

namespace machine::console {

namespace {

constexpr char32_t kFirstPrintable = ' ';
constexpr char32_t kDelete = 0x7F;
constexpr char32_t kLastC1 = 0x9F;

bool Printable(char32_t c) {
  return c >= kFirstPrintable && (c < kDelete || c > kLastC1);
}

}  // namespace

std::string ShownTitle(std::string_view text) {
  std::string title;
  char32_t c = 0;
  for (size_t at = 0; at < text.size();) {
    if (!NextUtf8(text, at, c) || !Printable(c)) continue;
    std::string character;
    AppendUtf8(character, c);
    if (title.size() + character.size() > backend::kLongestTitle) break;
    title += character;
  }
  return title;
}

}  // namespace machine::console
