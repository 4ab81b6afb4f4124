// SPDX-License-Identifier: GPL-2.0-or-later
// A book's command for the console test: writes the lines its console shows, up to the
// cursor's, to a file in UTF-8, each without its trailing blanks. It fails when its
// standard output is no console.
//
//   consoletext FILE
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                      nullptr, nullptr);
  return bytes;
}

// Row ROW of the console's buffer, its trailing blanks left off.
std::wstring Row(HANDLE console, SHORT width, SHORT row) {
  std::wstring cells(static_cast<size_t>(width), L' ');
  DWORD read = 0;
  ReadConsoleOutputCharacterW(console, cells.data(), static_cast<DWORD>(width), {0, row}, &read);
  cells.resize(read);
  cells.erase(cells.find_last_not_of(L' ') + 1);
  return cells;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: consoletext FILE\n");
    return 2;
  }
  const HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(console, &info)) {
    std::fprintf(stderr, "consoletext: standard output is no console (error %lu)\n",
                 GetLastError());
    return 1;
  }
  std::FILE* file = std::fopen(argv[1], "wb");
  if (!file) return 1;
  // The rows above the cursor's: it stands at the start of the row the next line takes.
  for (SHORT row = 0; row < info.dwCursorPosition.Y; ++row) {
    const std::string line = Utf8(Row(console, info.dwSize.X, row)) + "\n";
    std::fwrite(line.data(), 1, line.size(), file);
  }
  return std::fclose(file) == 0 ? 0 : 1;
}
