// What the window backend's files share.
#pragma once

#include <cstdint>

namespace sdl {

// The picture must be presented again although the screen did not change: the window
// was exposed, resized or shown.
void Invalidate();
void ToggleFullscreen();

// A point of the window's logical 640 x 480 area as the screen pixel under it: modes B
// and C are stretched over the whole area, as a monitor shows them.
void PointerAt(int x, int y, int& screenX, int& screenY);

void CloseSound();

}  // namespace sdl
