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

void AddWindowOptions(CLI::App& app, WindowChoice& choice) {
  app.footer("TomeRack opens full screen; Alt+Enter switches between full screen and a window.\n" +
             app.get_footer());
  app.add_flag("--window", choice.window,
               "open a window that fits the screen, not full screen; Alt+Enter switches")
      ->option_text(" ");
  app.add_flag("--integer", choice.integer,
               "scale the picture by whole numbers only, black bars around it")
      ->option_text(" ");
}

bool OpenWindow(const WindowChoice& choice) {
  return sdl::Open({.fullScreen = !choice.window, .wholeScaling = choice.integer});
}

void CloseWindow() {
  sdl::Close();
}

bool BringOpenShelfForward(bool& cameForward) {
  return sdl::BringShelfForward(cameForward);
}

const backend::Backend& WindowBackend() {
  return sdl::kBackend;
}
