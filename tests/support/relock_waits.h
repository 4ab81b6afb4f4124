// SPDX-License-Identifier: GPL-2.0-or-later
// The runner's waits that the relock's period measures, as lines of its script: a test
// says how far from the relock it means to be, not a number that repeats the period.
#pragma once

#include <sstream>
#include <string>

#include "control/tomerack.h"

// "wait" for the relock's period and beyond seconds more (fewer where negative).
inline std::string WaitRelock(double beyond = 0) {
  std::ostringstream line;
  line << "wait " << kRelockSeconds + beyond << "\n";
  return line.str();
}
