// SPDX-License-Identifier: GPL-2.0-or-later
// The console on Windows is Windows's own: a command runs in a console window of
// TomeRack's own, made for the first command (TomeRack, a program of the Windows
// subsystem, starts without one) and shown in front while the window is hidden. A
// failure is held there, with a line naming it, until a key. The interpreter's own lines
// go to standard output alone: the console shows what the commands write.
//
// A launch runs as on Linux: TomeRack's own interpreter reads QUIRDEX.BAT, changes the
// real drive and directory itself and hands cmd.exe the book's command line alone;
// "TOMERACK.EXE" starts the next run in this process and the same window. Were cmd.exe to
// run the batch file, every field of the book would reach it, each launch would start a
// new process with a new window, and keys typed meanwhile would go to it.
#include <windows.h>

#include <cstdio>
#include "backend.h"
#include "console/console.h"
#include "host.h"
#include "video/codepage.h"
#include "video/screen.h"
#include "win32/wide.h"

namespace machine::console {

namespace {

// Whether TomeRack has made its console. Windows gives a process one console, which
// outlives the process's sessions: the next session's commands run in the same.
bool made = false;

// The console of a prompt that started TomeRack goes on reading its own keys, so the
// commands get one of their own, kept for the next. Its window cannot be closed: Windows
// ends every process of a console whose window is closed, TomeRack too.
void MakeConsole() {
  if (made) return;
  FreeConsole();
  made = AllocConsole() != 0;
  if (const HWND window = GetConsoleWindow()) {
    DeleteMenu(GetSystemMenu(window, FALSE), SC_CLOSE, MF_BYCOMMAND);
  }
}

// Each book's command starts on an empty console, at its top, as a DOS program found the
// screen that the batch file's CLS left.
void Clear() {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO buffer;
  if (!GetConsoleScreenBufferInfo(output, &buffer)) return;
  const DWORD cells = static_cast<DWORD>(buffer.dwSize.X) * static_cast<DWORD>(buffer.dwSize.Y);
  DWORD written = 0;
  FillConsoleOutputCharacterW(output, L' ', cells, {0, 0}, &written);
  FillConsoleOutputAttribute(output, buffer.wAttributes, cells, {0, 0}, &written);
  const SHORT rows = static_cast<SHORT>(buffer.srWindow.Bottom - buffer.srWindow.Top);
  const SHORT columns = static_cast<SHORT>(buffer.srWindow.Right - buffer.srWindow.Left);
  const SMALL_RECT top{0, 0, columns, rows};
  SetConsoleWindowInfo(output, TRUE, &top);
  SetConsoleCursorPosition(output, {0, 0});
}

// A line in the console, where the commands write.
void Show(const std::string& line) {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  const std::wstring text = host::win32::Wide(line + "\r\n");
  DWORD mode = 0;
  DWORD wrote = 0;
  if (GetConsoleMode(output, &mode)) {
    WriteConsoleW(output, text.data(), static_cast<DWORD>(text.size()), &wrote, nullptr);
  } else {
    const std::string bytes = line + "\r\n";
    WriteFile(output, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr);
  }
}

// The failure stays in front of the user until a key, when there is a console to read
// one from.
void Hold(const std::string& line) {
  Show(line);
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (!GetConsoleMode(input, &mode)) return;
  Show("Press a key to go back to TomeRack");
  // Keys typed while the command ran were the command's.
  FlushConsoleInputBuffer(input);
  // Ctrl+C is a key here like any other, not an interrupt for the console's processes.
  SetConsoleMode(input, mode & ~ENABLE_PROCESSED_INPUT);
  INPUT_RECORD record;
  DWORD read = 0;
  while (ReadConsoleInputW(input, &record, 1, &read)) {
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) break;
  }
  SetConsoleMode(input, mode);
}

}  // namespace

// Windows's console is the process's own; a session's console keeps nothing of it.
struct Console::State {};

Console::Console() : state_(std::make_unique<State>()) {}
Console::~Console() = default;

int Console::Run(const std::string& line) {
  // The machine's screen is in text mode while a command has it, as DOS left it.
  SetMode(ScreenMode::C);
  MakeConsole();
  Clear();
  backend::GiveFrontToConsole(true);
  const int status = host::RunCommandLine(line);
  if (status != 0) Hold("Exit status " + std::to_string(status));
  backend::GiveFrontToConsole(false);
  return status;
}

void Console::Say(std::string_view) {}

// The console is made now, hidden behind the window until the command has it, so that
// its window bears the name: without one, Windows titles it with TomeRack's path.
void NameNextCommand(std::string_view name) {
  MakeConsole();
  if (const HWND window = GetConsoleWindow()) ShowWindow(window, SW_HIDE);
  SetConsoleTitleW(host::win32::Wide(TextToUtf8(name)).c_str());
}

// The console window takes its keys itself; none pass through TomeRack's.
bool Console::TakesKeys() const {
  return false;
}
void Console::PressKey(std::string_view, int) {}
void Console::TypeCharacter(char32_t, int) {}
void Console::TypeText(std::string_view) {}
// Nor its mouse and its pastes.
bool Console::TakesMouse() const {
  return false;
}
void Console::MoveMouse(int, int, int) {}
void Console::PressMouse(int, bool, int) {}
void Console::Paste(std::string_view) {}
// Windows's console selects, copies and scrolls back itself.
bool Console::Selects(int) const {
  return false;
}
void Console::PressToSelect(int, int, bool) {}
void Console::DragTo(int, int) {}
bool Console::Dragging() const {
  return false;
}
void Console::CopySelection() {}
void Console::TurnWheel(int) {}

// The command has ended when Run returns.
bool Console::CommandRuns() const {
  return false;
}
bool Console::AwaitCommand(std::chrono::steady_clock::time_point) {
  return false;
}

}  // namespace machine::console
