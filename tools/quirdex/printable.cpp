#include "printable.h"

namespace {
constexpr unsigned char kFirstPrintable = ' ';
constexpr unsigned char kLastPrintable = '~';
}  // namespace

std::string Printable(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (code >= kFirstPrintable && code <= kLastPrintable) {
      shown += c;
    } else {
      shown.append("<").append(std::to_string(code)).append(">");
    }
  }
  return shown;
}
