// SPDX-License-Identifier: GPL-2.0-or-later
// The answer rules of LCPI on arbitrary lines: what an accepted answer may be, which lines
// can be refused, and lines built from the input whose answer is known.
#include <cstdint>
#include <string>

#include "panels/lcpi.h"
#include "sandbox.h"

namespace {

constexpr char kLeadingSpace[] = " \t\n";

bool OnlyLeadingSpace(const std::string& line) {
  return line.find_first_not_of(kLeadingSpace) == std::string::npos;
}

std::string Without(std::string text, const std::string& characters) {
  std::erase_if(text, [&](char c) { return characters.find(c) != std::string::npos; });
  return text;
}

void CheckAnyLine(const std::string& line) {
  std::string answer = "stale";
  const bool accepted = ParseAnswer(line, answer);
  if (!accepted) {
    fuzz::Check(line.find_first_of(",\"") != std::string::npos,
                "refused a line with neither comma nor quote");
    fuzz::Check(answer == "stale", "a refused line changed the answer");
    return;
  }
  fuzz::Check(answer.size() <= line.size(), "an answer longer than its line");
  fuzz::Check(line.find(answer) != std::string::npos, "an answer not taken from its line");
  if (OnlyLeadingSpace(line)) fuzz::Check(answer.empty(), "blanks gave an answer");
  const size_t start = line.find_first_not_of(kLeadingSpace);
  if (start == std::string::npos) return;
  if (line[start] == '"') {
    fuzz::Check(answer.find('"') == std::string::npos, "a quoted answer holds a quote");
  } else {
    fuzz::Check(answer.find(',') == std::string::npos, "an unquoted answer holds a comma");
    fuzz::Check(answer.empty() || answer.back() != ' ', "an unquoted answer ends in a blank");
    fuzz::Check(line.compare(start, answer.size(), answer) == 0,
                "an unquoted answer does not start where the line's text does");
  }
}

// Text in quotes, with blanks around it, is taken as it stands, commas and blanks included.
void CheckQuoted(const std::string& input) {
  const std::string text = Without(input, "\"");
  for (const std::string& line : {"\"" + text + "\"", " \t\"" + text + "\"  ", "\"" + text}) {
    std::string answer;
    fuzz::Check(ParseAnswer(line, answer), "a quoted text refused");
    fuzz::Check(answer == text, "a quoted text changed");
  }
}

// Text without commas and quotes, between leading space and trailing blanks, is the answer.
void CheckPlain(const std::string& input) {
  std::string text = Without(input, ",\"");
  text.erase(0, text.find_first_not_of(kLeadingSpace));
  text.erase(text.find_last_not_of(' ') + 1);
  std::string answer;
  fuzz::Check(ParseAnswer("\n " + text + "   ", answer), "a plain text refused");
  fuzz::Check(answer == text, "a plain text changed");
  if (text.empty()) return;
  fuzz::Check(!ParseAnswer(text + ",", answer), "a comma after the answer accepted");
  fuzz::Check(!ParseAnswer("\"" + text + "\"" + text, answer), "text after a quote accepted");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  CheckAnyLine(line);
  CheckQuoted(line);
  CheckPlain(line);
  return 0;
}
