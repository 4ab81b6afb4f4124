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

// Sleeps until input arrives or the monotonic deadline passes (-1: no deadline). Input
// goes into the keyboard buffer and the mouse driver before it returns.
void WaitForInput(int64_t deadline);

// The bell: a short tone, or nothing where there is no sound.
void Beep();

// Hidden while a host command runs; the program's next run shows it again.
void ShowWindow(bool shown);

// What the session does, line by line: runs starting and ending, commands interpreted.
void Report(std::string_view line);

}  // namespace backend
