// SPDX-License-Identifier: GPL-2.0-or-later
// A book's program for the shortcut test: writes the arguments it was given, each on a
// line of words.txt in the current folder, in UTF-8, as Windows's programs take them
// apart (CommandLineToArgvW's rules).
//
//   argumentwords [ARGUMENT...]
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include <cstdio>
#include <string>

int main() {
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr) return 1;
  std::FILE* file = _wfopen(L"words.txt", L"wb");
  if (file == nullptr) return 1;
  for (int i = 1; i < count; ++i) {
    const std::wstring word = words[i];
    const int size = WideCharToMultiByte(CP_UTF8, 0, word.data(), static_cast<int>(word.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, word.data(), static_cast<int>(word.size()), bytes.data(), size,
                        nullptr, nullptr);
    std::fprintf(file, "%s\n", bytes.c_str());
  }
  LocalFree(words);
  return std::fclose(file) == 0 ? 0 : 1;
}
