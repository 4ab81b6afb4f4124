// SPDX-License-Identifier: GPL-2.0-or-later
// The Wayland outputs a surface shows on, and how many of their pixels make one unit of
// the surface's (outputscale.cpp): the picture is drawn in the outputs' own pixels, so
// that a scaled output shows it as sharp as an unscaled one.
#pragma once

#include <cstdint>

struct wl_registry;
struct wl_surface;

namespace sdl {

// Takes up a global the registry announces when it is an output, the outputs' logical
// sizes (xdg-output) or the surfaces' fractional scales; false for any other.
bool BindOutputGlobal(wl_registry* registry, uint32_t name, const char* interface,
                      uint32_t version);
void WithdrawOutputGlobal(uint32_t name);
// Follows the outputs the surface enters and leaves, and the scale told it.
void FollowOutputsOf(wl_surface* surface);
// Destroys every binding, withdrawn outputs' too: only once SDL's window is gone.
void CloseOutputs();

// The outputs' pixels to a unit of the surface: the compositor's word for the surface
// where it gives one, else the largest of the outputs it is on (the only output's before
// it is on any), in steps of 1/120 as compositors scale; 1 where nothing tells.
double OutputScale();
// The whole scale the outputs ask of a surface's buffer (wl_output's), the same way.
int WholeOutputScale();
// The size in the layout's units of the output the surface is on (the only output
// before it is on any): its logical size, else its mode over its whole scale; false
// where nothing tells.
bool OutputUnits(int& width, int& height);
// True once after the outputs or the surface's place among them changed.
bool OutputsChanged();

}  // namespace sdl
