// SPDX-License-Identifier: GPL-2.0-or-later
#include "sdl/sdl.h"
#include "window.h"

const char kUserShelfHelp[] =
    "Your own shelf directory is $XDG_CONFIG_HOME/tomerack, or ~/.config/tomerack.";
const char kUserShelfUnknown[] = "HOME is not set";
const char kUserFlagHelp[] =
    "start in your own shelf directory (made if missing), as the menu does";
const char kSpeakerHelp[] =
    "--speak says its texts with spd-say, or with the program named in TOMERACK_SPEAK.";
const char kManualHint[] = "See tomerack(1).";

// Standard output and error are the terminal's, or where the caller sent them.
void PrepareOutput() {}

bool OpenWindow() {
  return sdl::Open();
}

void CloseWindow() {
  sdl::Close();
}

const backend::Backend& WindowBackend() {
  return sdl::kBackend;
}
