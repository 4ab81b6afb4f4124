// SPDX-License-Identifier: GPL-2.0-or-later
// The console on Windows is Windows's own: a command runs in the console window that
// TomeRack was started from or that Windows made for it, shown in front while the
// window is hidden. A failure is held there, with a line naming it, until a key.
//
// A launch runs as on Linux: TomeRack's own interpreter reads QUIRDEX.BAT, changes the
// real drive and directory itself and hands cmd.exe the book's command line alone;
// "TOMERACK.EXE" starts the next run in this process and the same window. Were cmd.exe to
// run the batch file, every field of the book would reach it, each launch would start a
// new process with a new window, and keys typed meanwhile would go to it.
#include <windows.h>

#include <cstdio>

#include "platform/backend.h"
#include "platform/codepage.h"
#include "platform/console/console.h"
#include "platform/host/host.h"
#include "platform/screen.h"

namespace platform::console {

namespace {

// The failure stays in front of the user until a key, when there is a console to read
// one from.
void Hold(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (!GetConsoleMode(input, &mode)) return;
  std::fputs("Press a key to go back to TomeRack\n", stdout);
  std::fflush(stdout);
  // Keys typed while the command ran were the command's.
  FlushConsoleInputBuffer(input);
  INPUT_RECORD record;
  DWORD read = 0;
  while (ReadConsoleInputW(input, &record, 1, &read)) {
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return;
  }
}

}  // namespace

int Run(const std::string& line) {
  // The machine's screen is in text mode while a command has it, as DOS left it.
  SetMode(ScreenMode::C);
  backend::GiveFrontToConsole(true);
  const int status = host::RunCommandLine(line);
  if (status != 0) Hold("Exit status " + std::to_string(status));
  backend::GiveFrontToConsole(false);
  return status;
}

void Say(std::string_view line) {
  const std::string utf8 = TextToUtf8(line);
  std::printf("%s\n", utf8.c_str());
  std::fflush(stdout);
}

// The console window takes its keys itself; none pass through TomeRack's.
bool TakesKeys() {
  return false;
}
void PressKey(std::string_view, int) {}
void TypeCharacter(char32_t, int) {}
void TypeText(std::string_view) {}
// Nor its mouse and its pastes.
bool TakesMouse() {
  return false;
}
void MoveMouse(int, int, int) {}
void PressMouse(int, bool, int) {}
void Paste(std::string_view) {}

// The command has ended when Run returns.
bool CommandRuns() {
  return false;
}
bool AwaitCommand(std::chrono::steady_clock::time_point) {
  return false;
}

}  // namespace platform::console
