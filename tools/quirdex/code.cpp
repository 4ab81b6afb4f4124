// code: the access code in record 3. The tool never shows it: the new code is read
// from the terminal with the echo off.
#include <cstdio>
#include <iostream>
#include <string>

#include "quirdex.h"
#include "shelffile/shelffile.h"
#include "terminal.h"

namespace {

// One line from standard input: typed without echo at a terminal, else as a script
// hands it over.
std::string ReadCode() {
  std::string code;
  if (!InputIsTerminal()) {
    std::getline(std::cin, code);
    return code;
  }
  {
    EchoOff quiet;
    std::fputs("New access code (one key, Enter for none): ", stderr);
    std::getline(std::cin, code);
  }
  std::fputs("\n", stderr);
  return code;
}

void StoreCode(const std::string& code) {
  ShelfFile shelf(platform::FileAccess::Write, shelfName);
  shelf.WriteRecord(kAccessCodeRecord, code);
  shelf.Close();
}

}  // namespace

// The text of one key as the gate reads it is one character, or code 0 and a scan code;
// a lone character of code 0 never arrives, since the keyboard read takes that code as
// the first half of an extended key.
bool OpensTheGate(const std::string& code) {
  if (code.size() == 1) return code[0] != '\0';
  return code.empty() || (code.size() == 2 && code[0] == '\0');
}

void ClearCode() {
  StoreCode("");
}

void SetCode() {
  const std::string code = ReadCode();
  if (!OpensTheGate(code)) throw UsageError{"One key only: the access code is one character"};
  StoreCode(code);
}
