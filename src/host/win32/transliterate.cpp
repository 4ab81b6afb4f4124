// SPDX-License-Identifier: GPL-2.0-or-later
#include <windows.h>

#include <array>
#include <string>

#include "host.h"
#include "win32/wide.h"

namespace host {

namespace {

constexpr UINT kCodePage437 = 437;
constexpr size_t kMostBytes = 16;

}  // namespace

// Windows's best fit takes a character to a close one of the code page (a curly quote to
// the straight one), one byte for one character.
std::string TransliterateTo437(const std::string& utf8) {
  const std::wstring wide = win32::Wide(utf8);
  std::array<char, kMostBytes> bytes{};
  BOOL usedDefault = FALSE;
  const int length =
      WideCharToMultiByte(kCodePage437, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(),
                          static_cast<int>(bytes.size()), nullptr, &usedDefault);
  if (length <= 0 || usedDefault) return {};
  return std::string(bytes.data(), static_cast<size_t>(length));
}

}  // namespace host
