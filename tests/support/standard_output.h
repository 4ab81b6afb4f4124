// SPDX-License-Identifier: GPL-2.0-or-later
// What a piece of a test writes to standard output, caught in a temporary file.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

inline std::string StandardOutput(const std::function<void()>& run) {
  std::fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  FILE* file = std::tmpfile();
  dup2(fileno(file), STDOUT_FILENO);
  run();
  std::fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  std::rewind(file);
  std::string text;
  for (int c; (c = std::fgetc(file)) != EOF;) text.push_back(static_cast<char>(c));
  std::fclose(file);
  return text;
}
