// SPDX-License-Identifier: GPL-2.0-or-later
// The window as the machine's backend.
#include "backend.h"

#include "win32/win32.h"
#include "win32/window.h"

namespace win32 {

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
};

}  // namespace win32
