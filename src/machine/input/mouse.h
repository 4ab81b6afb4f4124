// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse driver: the pointer, its visibility and the press counts of two buttons.
#pragma once

#include <cstdint>

namespace machine {

enum class Button : uint8_t { Left = 0, Right = 1 };

struct Mouse {
  bool visible = false;
  int x = 0;
  int y = 0;
  // Presses since the previous query of that button.
  uint16_t presses[2] = {0, 0};
};

// The one mouse, shared by the program (through the calls below) and the backends.
extern Mouse mouse;

void ResetMouse();
// A new run of the program: the cursor hidden and no press counted; the pointer stays
// where the hand left it.
void NewRunMouse();

// The program's side.
void MouseShow();
void MouseHide();
void MousePosition(int16_t& x, int16_t& y);
int16_t MousePresses(Button button);

// The backends' side: where the pointer is in screen pixels, and a button going down.
void MouseMoved(int x, int y);
void MousePressed(Button button);

}  // namespace machine
