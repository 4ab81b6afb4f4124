// SPDX-License-Identifier: GPL-2.0-or-later
// Programs started beside TomeRack on Windows, in a job of their own so that stopping one
// stops what it started too.
#include <windows.h>

#include "host.h"
#include "win32/wide.h"

namespace host {

namespace {

// One argument as the C runtime's parser splits it again: a word with a blank or a quote
// in quotes, a quote escaped with a backslash and the backslashes before a quote doubled.
// Other words stand bare, as cmd.exe needs its switches.
std::wstring Quoted(const std::wstring& word) {
  if (!word.empty() && word.find_first_of(L" \t\"") == std::wstring::npos) return word;
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (const wchar_t c : word) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    const size_t copies = c == L'"' ? 2 * backslashes + 1 : backslashes;
    quoted.append(copies, L'\\').push_back(c);
    backslashes = 0;
  }
  quoted.append(2 * backslashes, L'\\').push_back(L'"');
  return quoted;
}

struct Started {
  HANDLE process;
  HANDLE job;
};

}  // namespace

Failure StartProcess(const std::vector<std::string>& argv, Process& process) {
  std::wstring commandLine;
  for (const std::string& word : argv) {
    if (!commandLine.empty()) commandLine += L' ';
    commandLine += Quoted(win32::Wide(word));
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE,
                      CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr, nullptr, &startup, &info)) {
    return win32::LastFailure();
  }
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  if (job) AssignProcessToJobObject(job, info.hProcess);
  ResumeThread(info.hThread);
  CloseHandle(info.hThread);
  process.id = reinterpret_cast<intptr_t>(new Started{info.hProcess, job});
  return Failure::None;
}

void StopProcess(const Process& process) {
  if (!process.IsRunning()) return;
  const auto* started = reinterpret_cast<const Started*>(process.id);
  if (started->job) {
    TerminateJobObject(started->job, 1);
  } else {
    TerminateProcess(started->process, 1);
  }
}

void ReapProcess(Process& process) {
  if (!process.IsRunning()) return;
  auto* started = reinterpret_cast<Started*>(process.id);
  if (WaitForSingleObject(started->process, 0) != WAIT_OBJECT_0) return;
  CloseHandle(started->process);
  if (started->job) CloseHandle(started->job);
  delete started;
  process.id = -1;
}

}  // namespace host
