// SPDX-License-Identifier: GPL-2.0-or-later
// Record 3, the access code: the gate compares one key read with it.
#pragma once

#include <string>

#include "input/keys.h"

// A code that no key gives would lock the shelf for good; the empty code asks for no key.
inline bool OpensTheGate(const std::string& code) {
  return code.empty() || machine::IsOneKey(code);
}
