// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sdl/sdl.h"
#include "window.h"

const char kUserShelfHelp[] =
    "Your own shelf directory is $XDG_CONFIG_HOME/tomerack, or ~/.config/tomerack.";
const char kUserShelfUnknown[] = "HOME is not set";

// Standard output and error are the terminal's, or where the caller sent them.
void PrepareOutput() {}

bool OpenWindow() {
  return sdl::Open();
}

void CloseWindow() {
  sdl::Close();
}
