// SPDX-License-Identifier: GPL-2.0-or-later
// The emulator's screen: the cells libvterm's state layer writes, kept as tmux keeps its
// grid, each buffer's rows an order of their own, so that a scroll of whole rows moves
// row numbers, not cells. It holds what libvterm's screen layer holds (characters, pen,
// the alternate screen, the protected cells, the whole screen's reverse video), and hands
// the lines that scroll off the top of the first screen to the transcript as they stand.
#pragma once

#include <vterm.h>

#include <cstdint>

namespace machine::console {

// What the screen passes on of the state's events that are not its own.
struct ScreenEvents {
  int (*movecursor)(VTermPos pos, VTermPos oldpos, int visible, void* user);
  int (*settermprop)(VTermProp property, VTermValue* value, void* user);
  int (*bell)(void* user);
};

// The screen takes the emulator's state; made blank, the first screen shown.
void AttachScreen(VTerm* vt, const ScreenEvents& events);
// A row of the screen shown, its cells left to right (a wide character's second cell
// holds the character 0xFFFFFFFF); the whole screen's reverse video is not in them.
const VTermScreenCell* ScreenRow(int row);
// The whole screen is in reverse video (DECSCNM).
bool ScreenReversed();
// The rows changed since the last call, one bit each from the top row's lowest.
uint32_t TakeChangedRows();

}  // namespace machine::console
