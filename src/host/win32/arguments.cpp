// SPDX-License-Identifier: GPL-2.0-or-later
// Windows's arguments and names through its wide calls: the narrow ones of the C runtime
// take the ANSI code page, so "C:\Käse" would reach them only where that page has "ä".
#include <sys/stat.h>
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include <vector>

#include "host.h"
#include "win32/wide.h"

namespace host {

void TakeArguments(int& argc, char**& argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return;
  // The arguments live as long as the program.
  static std::vector<std::string> texts;
  static std::vector<char*> pointers;
  for (int i = 0; i < count; ++i) {
    const std::wstring argument = wide[i];
    // Windows's programs take these for help.
    texts.push_back(argument == L"/?" || argument == L"-?" ? "--help" : win32::Utf8(argument));
  }
  LocalFree(wide);
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  argc = count;
  argv = pointers.data();
}

bool Exists(const std::string& path) {
  struct _stat64 info;
  return _wstat64(win32::Path(path).c_str(), &info) == 0;
}

std::FILE* OpenStream(const std::string& name) {
  return _wfopen(win32::Path(name).c_str(), L"rb");
}

}  // namespace host
