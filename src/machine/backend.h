// SPDX-License-Identifier: GPL-2.0-or-later
// The seam: everything the platform asks of the machine under it. One backend is
// linked into each program: the SDL window (platform/sdl) or the headless runner
// (platform/sim). Nothing else of the system touches the host's screen or input.
#pragma once

#include <cstdint>
#include <string_view>

namespace backend {

// A monotonic clock in microseconds.
int64_t Now();
// The local wall clock now: microseconds since 1970-01-01 00:00:00 local time, so that
// calendar arithmetic on it (without a time zone) gives the local date and time.
int64_t WallClock();

// Shows the screen and the mouse cursor if either changed since the last call.
void Present();

// Sleeps until input arrives, Wake is called or the monotonic deadline passes (-1: no
// deadline). Input goes into the keyboard buffer, the mouse driver or, while the console
// takes keys, the console before it returns.
void WaitForInput(int64_t deadline);
// Ends a WaitForInput in progress or the next one; called from another thread, the
// console's reader, when a command has written or ended.
void Wake();

// The bell: a short tone, or nothing where there is no sound.
void Beep();

// A command runs in the host's own console (Windows's), which takes the front from the
// window meanwhile; a window that shows the console in its text mode keeps it.
void GiveFrontToConsole(bool given);

// What the session does, line by line: runs starting and ending, commands interpreted.
void Report(std::string_view line);

}  // namespace backend
