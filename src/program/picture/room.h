// SPDX-License-Identifier: GPL-2.0-or-later
// The room as the scene leaves it, kept from the first time it is drawn. Every screen build
// draws the scene on the same screen but for the inside of the calendar's frame, which
// holds the month and today's day; no step of the scene reaches inside the frame. What
// the scene draws is therefore the same in every build, and is kept as the picture the
// scene's steps drew, never as a stored image.
#pragma once

// Puts the kept room on the screen when the screen is, outside the calendar's frame, the
// one it was drawn on, in the same text colour; false, with nothing drawn, otherwise.
bool PUTROOM();

// The scene drawn step by step; keeps the room when the steps are shown not to reach
// inside the calendar's frame and so not to depend on what it holds.
void DRAWANDKEEPROOM();
