// SPDX-License-Identifier: GPL-2.0-or-later
// Command lines on Windows go to cmd.exe, in this process's console.
#include <windows.h>

#include <cstdio>

#include "host.h"
#include "win32/interrupt.h"
#include "win32/wide.h"

namespace host {

namespace {

constexpr int kNotStarted = 127;

// cmd.exe as the system names it, else the one in the system directory.
std::wstring Shell() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetEnvironmentVariableW(L"ComSpec", path, MAX_PATH);
  if (length > 0 && length < MAX_PATH) return path;
  const UINT system = GetSystemDirectoryW(path, MAX_PATH);
  if (system == 0 || system >= MAX_PATH) return L"cmd.exe";
  return std::wstring(path) + L"\\cmd.exe";
}

}  // namespace

int RunCommandLine(const std::string& line) {
  // What this process has written must come before what the command writes.
  std::fflush(nullptr);
  // /s with the line in quotes: cmd.exe takes everything between the first and the last
  // quote as the command, exactly as written. /d: no AutoRun commands of the registry.
  const std::wstring shell = Shell();
  std::wstring commandLine = L"cmd.exe /d /s /c \"" + win32::Wide(line) + L"\"";
  // From before the command starts: an interrupt meanwhile is the command's.
  const win32::CommandInterrupts interrupts;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(shell.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      nullptr, &startup, &process)) {
    std::fprintf(stderr, "TomeRack: cannot start cmd.exe (error %lu)\n", GetLastError());
    return kNotStarted;
  }
  CloseHandle(process.hThread);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = kNotStarted;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);
  return static_cast<int>(status);
}

}  // namespace host
