// SPDX-License-Identifier: GPL-2.0-or-later
// The window as the machine's backend.
#include "backend.h"

#include "sdl/sdl.h"
#include "sdl/window.h"

namespace sdl {

const backend::Backend kBackend{
    .now = Now,
    .wallClock = WallClock,
    .present = Present,
    .waitForInput = WaitForInput,
    .wake = Wake,
    .beep = Beep,
    .giveFrontToConsole = GiveFrontToConsole,
    .report = Report,
    .offerSelection = OfferSelection,
    .setTitle = SetTitle,
    .commandRuns = CommandRuns,
};

}  // namespace sdl
