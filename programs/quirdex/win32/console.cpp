// SPDX-License-Identifier: GPL-2.0-or-later
// The console on Windows: its echo by the console's mode, UTF-8 by its output code
// page, and the command line taken in UTF-16 and turned into UTF-8.
#include "console.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include <string>
#include <vector>

namespace {

// The console's input mode while the echo is off.
DWORD echoing = 0;

HANDLE Input() {
  return GetStdHandle(STD_INPUT_HANDLE);
}

std::string Utf8(const wchar_t* wide) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(n > 0 ? n - 1 : 0), '\0');
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), n, nullptr, nullptr);
  return utf8;
}

}  // namespace

bool InputIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(Input(), &mode) != 0;
}

// Ctrl+C and the console's close end the tool; the console, shared with the shell,
// gets its echo back first.
BOOL WINAPI RestoreEcho(DWORD) {
  SetConsoleMode(Input(), echoing);
  return FALSE;
}

EchoOff::EchoOff() {
  GetConsoleMode(Input(), &echoing);
  SetConsoleCtrlHandler(RestoreEcho, TRUE);
  SetConsoleMode(Input(), echoing & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
}

EchoOff::~EchoOff() {
  SetConsoleMode(Input(), echoing);
  SetConsoleCtrlHandler(RestoreEcho, FALSE);
}

// Windows has no file-size signal: a write beyond a limit just fails.
void PrepareProcess(int argc, char**& argv) {
  SetConsoleOutputCP(CP_UTF8);
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr || count != argc) return;
  // The arguments live as long as the tool.
  static std::vector<std::string> texts;
  static std::vector<char*> pointers;
  for (int i = 0; i < count; ++i) texts.push_back(Utf8(wide[i]));
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  LocalFree(wide);
  argv = pointers.data();
}
