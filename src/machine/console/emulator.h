// SPDX-License-Identifier: GPL-2.0-or-later
// The emulator's side of the console's keys and mouse.
#pragma once

#include <vterm.h>

namespace machine::console {

// The console's modifier bits (console.h) are the emulator's.
inline VTermModifier EmulatorModifiers(int modifiers) {
  return static_cast<VTermModifier>(modifiers & VTERM_ALL_MODS_MASK);
}

}  // namespace machine::console
