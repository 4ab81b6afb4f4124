// SPDX-License-Identifier: GPL-2.0-or-later
#include "input/mouse.h"

#include <algorithm>

#include "video/screen.h"

namespace machine {

Mouse mouse;

void ResetMouse() {
  mouse = {};
}

void NewRunMouse() {
  mouse = {false, mouse.x, mouse.y, {0, 0}};
}

void MouseShow() {
  mouse.visible = true;
}
void MouseHide() {
  mouse.visible = false;
}

void MousePosition(int16_t& x, int16_t& y) {
  x = static_cast<int16_t>(mouse.x);
  y = static_cast<int16_t>(mouse.y);
}

int16_t MousePresses(Button button) {
  uint16_t& count = mouse.presses[static_cast<int>(button)];
  const uint16_t presses = count;
  count = 0;
  return static_cast<int16_t>(presses);
}

void MouseMoved(int x, int y) {
  mouse.x = std::clamp(x, 0, kScreenWidth - 1);
  mouse.y = std::clamp(y, 0, ScreenHeight() - 1);
}

void MousePressed(Button button) {
  ++mouse.presses[static_cast<int>(button)];
}

}  // namespace machine
