// SPDX-License-Identifier: GPL-2.0-or-later
#include "sdl/sdl.h"
#include "window.h"

const char kUserShelfHelp[] =
    "Your own shelf directory is $XDG_CONFIG_HOME/tomerack, or ~/.config/tomerack.";
const char kUserShelfUnknown[] = "HOME is not set";

bool OpenWindow() {
  return sdl::Open();
}

void CloseWindow() {
  sdl::Close();
}

const backend::Backend& WindowBackend() {
  return sdl::kBackend;
}
