// SPDX-License-Identifier: GPL-2.0-or-later
// The highlight of the keys (tomerack --keys): a frame two pixels wide around a spine or
// the light, in the yellow of the "HELP" and "CFG" labels.
#pragma once

#include "spines/spinetable.h"

// Takes the frame off where it stands, then draws it around the area.
void FrameOn(const Rect& area);
// Puts back what the frame covered, where the frame still stands: a pixel drawn over it
// since (a new name on the spine) stays, and a picture built anew is not touched.
void FrameOff();
