// SPDX-License-Identifier: GPL-2.0-or-later
// The one terminal emulator of the console, shared by its drawing and its keys.
#pragma once

#include <vterm.h>

namespace machine::console {

// Made at the first use, with the text mode's size.
VTerm* Emulator();

// The console's modifier bits (console.h) are the emulator's.
inline VTermModifier EmulatorModifiers(int modifiers) {
  return static_cast<VTermModifier>(modifiers & VTERM_ALL_MODS_MASK);
}

}  // namespace machine::console
