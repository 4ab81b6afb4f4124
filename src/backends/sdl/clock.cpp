// SPDX-License-Identifier: GPL-2.0-or-later
// The window's clocks are the host's.
#include "backend.h"
#include "host.h"

namespace sdl {

int64_t Now() {
  return host::Now();
}

int64_t WallClock() {
  return host::WallClock();
}

}  // namespace sdl
