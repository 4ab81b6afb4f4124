// SPDX-License-Identifier: GPL-2.0-or-later
// Runs on Windows too.
// Every test runs on the headless runner's backend: its virtual clock, the bells counted,
// no window. The runner's sessions install it again themselves.
#include "sim/sim.h"

namespace {

[[maybe_unused]] const bool installed = [] {
  backend::Install(sim::kBackend);
  return true;
}();

}  // namespace
