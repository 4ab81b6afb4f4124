// SPDX-License-Identifier: GPL-2.0-or-later
// Preloaded into the window by its tests: a machine that was suspended. The clock that
// counts suspended time (CLOCK_BOOTTIME) runs ahead of the others by the seconds written
// in the file that TOMERACK_SLEPT names; the others go on as if nothing happened.
#include <dlfcn.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace {

long Slept() {
  const char* name = std::getenv("TOMERACK_SLEPT");
  if (name == nullptr) return 0;
  std::FILE* file = std::fopen(name, "r");
  if (file == nullptr) return 0;
  long seconds = 0;
  if (std::fscanf(file, "%ld", &seconds) != 1) seconds = 0;
  std::fclose(file);
  return seconds;
}

}  // namespace

extern "C" int clock_gettime(clockid_t clock, struct timespec* time) {
  using Call = int (*)(clockid_t, struct timespec*);
  static const auto real = reinterpret_cast<Call>(dlsym(RTLD_NEXT, "clock_gettime"));
  const int result = real(clock, time);
  if (result == 0 && clock == CLOCK_BOOTTIME) time->tv_sec += Slept();
  return result;
}
