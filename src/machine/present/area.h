// SPDX-License-Identifier: GPL-2.0-or-later
// Where a window shows the 640 x 480 area, and at what size: the largest 4:3 picture the
// window holds, or the largest whole multiple of the area, centred either way.
#pragma once

namespace machine {

enum class Scaling {
  Fill,   // the largest 4:3 picture, never below the area's own size
  Whole,  // the largest whole factor of the area, at least 1
};

struct Area {
  int x;
  int y;
  int width;
  int height;
  // The whole factor of the area, 0 when the size is none.
  int WholeFactor() const;
};

Area AreaIn(int width, int height, Scaling scaling);

// The screen pixel under a point of the window: modes B and C are stretched over the
// whole area, as a monitor shows them.
void ScreenPointIn(const Area& area, int x, int y, int& screenX, int& screenY);

}  // namespace machine
