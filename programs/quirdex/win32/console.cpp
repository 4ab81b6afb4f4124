// SPDX-License-Identifier: GPL-2.0-or-later
// The console on Windows: its echo by the console's mode, UTF-8 by its output code
// page, and the command line taken in UTF-16 and turned into UTF-8.
#include "console.h"

#include <windows.h>

#include "host.h"

namespace {

// The console's input mode while the echo is off.
DWORD echoing = 0;

HANDLE Input() {
  return GetStdHandle(STD_INPUT_HANDLE);
}

}  // namespace

const char kUserShelfHelp[] = "TomeRack's own shelf, in %APPDATA%\\tomerack";
const char kUserShelfUnknown[] = "APPDATA is not set";
const char kManualHint[] = "/? shows this help too. See README.txt beside quirdex.exe.";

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
void PrepareProcess(int& argc, char**& argv) {
  SetConsoleOutputCP(CP_UTF8);
  host::TakeArguments(argc, argv);
}
