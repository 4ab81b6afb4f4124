// SPDX-License-Identifier: GPL-2.0-or-later
// The emulator's side of the console's keys and mouse.
#pragma once

#include <vterm.h>

#include <string>
#include <string_view>

namespace machine::console {

// The console's modifier bits (console.h) are the emulator's.
inline VTermModifier EmulatorModifiers(int modifiers) {
  return static_cast<VTermModifier>(modifiers & VTERM_ALL_MODS_MASK);
}

// An answer of the emulator as xterm sends it: a mouse report in urxvt's encoding with
// the 32 libvterm leaves out of its button added; any other answer as it is.
std::string UrxvtReport(std::string_view answer);

}  // namespace machine::console
