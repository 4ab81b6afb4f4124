// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzz support: a scratch directory of the target's own as the current directory, and the
// system's reports kept off the fuzzer's output.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzz {

// The sandbox of this process, removed when the fuzzer exits.
inline std::string sandboxPath;

// Makes a fresh directory under the temporary directory and enters it; gives its path.
inline std::string EnterSandbox() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/tomerack-fuzz-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr || ::chdir(pattern.c_str()) != 0) {
    std::perror("sandbox");
    std::abort();
  }
  sandboxPath = pattern;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(sandboxPath, ignored);
  });
  return pattern;
}

// The runs' and the interpreter's lines go to standard output; libFuzzer speaks on
// standard error.
inline void SilenceStandardOutput() {
  std::fflush(stdout);
  const int null = ::open("/dev/null", O_WRONLY);
  if (null < 0 || ::dup2(null, STDOUT_FILENO) < 0) std::abort();
  ::close(null);
}

inline void WriteFile(const char* name, const uint8_t* data, size_t size) {
  FILE* file = std::fopen(name, "wb");
  if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
    std::perror(name);
    std::abort();
  }
}

// A broken invariant: says which, and aborts so that libFuzzer keeps the input.
[[noreturn]] inline void Broken(const char* what) {
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

inline void Check(bool holds, const char* what) {
  if (!holds) Broken(what);
}

}  // namespace fuzz
