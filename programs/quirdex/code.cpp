// SPDX-License-Identifier: GPL-2.0-or-later
// code: the access code in record 3. The tool never shows it: the new code is read
// from the terminal with the echo off.
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "console.h"
#include "quirdex.h"
#include "runtime/failure.h"
#include "shelffile/accesscode.h"
#include "shelffile/shelffile.h"
#include "terminal.h"

namespace {

// One line from standard input, ended by Enter: typed without echo at a terminal, else as
// a script hands it over. Nothing when the input ends first, as at Ctrl+D.
std::optional<std::string> ReadLine() {
  std::string line;
  if (!InputIsTerminal()) {
    std::getline(std::cin, line);
  } else {
    EchoOff quiet;
    std::fputs("New access code (one key, Enter for none): ", stderr);
    std::getline(std::cin, line);
    std::fputs("\n", stderr);
  }
  if (std::cin.eof() || std::cin.fail()) return std::nullopt;
  return line;
}

void StoreCode(const std::string& code) {
  ShelfFile shelf(machine::FileAccess::Write, shelfName);
  shelf.WriteRecord(kAccessCodeRecord, code);
  shelf.Close();
}

}  // namespace

void ClearCode() {
  StoreCode("");
}

void SetCode() {
  const std::optional<std::string> line = ReadLine();
  if (!line) machine::Fail("the input ended before Enter: the access code is left as it was");
  const std::string code = TextOfTyped(*line, "the access code");
  if (!OpensTheGate(code)) {
    throw UsageError{"One key only: the access code is one character, or a key such as F1"};
  }
  StoreCode(code);
}
