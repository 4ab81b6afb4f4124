// SPDX-License-Identifier: GPL-2.0-or-later
#include "panels/lcpi.h"

#include <algorithm>

#include "video/screen.h"

namespace {

constexpr char kQuote = '"';
constexpr char kSeparator = ',';
// Skipped before the answer; only blanks are dropped behind it.
constexpr const char* kLeadingSpace = " \t\n";

}  // namespace

bool ParseAnswer(const std::string& line, std::string& answer) {
  const size_t start = line.find_first_not_of(kLeadingSpace);
  if (start == std::string::npos) {
    answer.clear();
    return true;
  }
  std::string found;
  size_t end;
  if (line[start] == kQuote) {
    const size_t close = line.find(kQuote, start + 1);
    end = close == std::string::npos ? line.size() : close + 1;
    found =
        line.substr(start + 1, close == std::string::npos ? std::string::npos : close - start - 1);
  } else {
    end = std::min(line.find(kSeparator, start), line.size());
    found = line.substr(start, end - start);
    found.erase(found.find_last_not_of(' ') + 1);
  }
  if (line.find_first_not_of(' ', end) != std::string::npos) return false;
  answer = found;
  return true;
}

void LCPI(const int16_t& row, const int16_t& column, const int16_t& colour, std::string& answer,
          machine::Echo echo) {
  machine::Locate(row, column);
  machine::SetTextColour(colour);
  for (;;) {
    machine::Print("? ", false);
    if (ParseAnswer(machine::InputLine(echo), answer)) return;
    machine::Print("", true);
    machine::Print("Redo from start", true);
  }
}

void LCPI(const int16_t& row, const int16_t& column, const int16_t& colour, std::string& answer) {
  LCPI(row, column, colour, answer, machine::Echo::Characters);
}
