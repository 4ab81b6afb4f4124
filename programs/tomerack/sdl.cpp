// SPDX-License-Identifier: GPL-2.0-or-later
#include "sdl/sdl.h"
#include "window.h"

// Standard output and error are the terminal's, or where the caller sent them.
void PrepareOutput() {}

// The menu's entry starts with --user; a directory that cannot be written is the
// user's own choice, and its failure is said.
bool StartDirectoryHoldsShelf(const char*) {
  return true;
}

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
