// SPDX-License-Identifier: GPL-2.0-or-later
#include <iconv.h>
#include <locale.h>

#include <array>
#include <string>

#include "host.h"

namespace host {

namespace {

// iconv's mark for a character it could not transliterate either.
constexpr char kUnknown = '?';
constexpr size_t kMostBytes = 16;

// The C library's transliterations of letters (Ł, ő) are the locale's: the program runs
// in the C locale, whose table has only the punctuation, so it borrows C.UTF-8's.
locale_t Transliterating() {
  static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  return locale;
}

// The thread in a locale for a while.
class InLocale {
 public:
  explicit InLocale(locale_t locale) : was_(locale ? uselocale(locale) : nullptr) {}
  ~InLocale() {
    if (was_ != nullptr) uselocale(was_);
  }
  InLocale(const InLocale&) = delete;
  InLocale& operator=(const InLocale&) = delete;

 private:
  locale_t was_;
};

}  // namespace

std::string TransliterateTo437(const std::string& utf8) {
  const InLocale inLocale(Transliterating());
  static const iconv_t converter = iconv_open("CP437//TRANSLIT", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) return {};
  std::array<char, kMostBytes> bytes{};
  std::string from = utf8;
  char* in = from.data();
  size_t inLeft = from.size();
  char* out = bytes.data();
  size_t outLeft = bytes.size();
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  const size_t done = iconv(converter, &in, &inLeft, &out, &outLeft);
  std::string result(bytes.data(), static_cast<size_t>(out - bytes.data()));
  if (done == static_cast<size_t>(-1) || inLeft != 0 ||
      result.find(kUnknown) != std::string::npos) {
    return {};
  }
  return result;
}

}  // namespace host
