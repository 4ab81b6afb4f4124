// SPDX-License-Identifier: GPL-2.0-or-later
// The window the program is shown in: SDL's (sdl.cpp), or on Windows its own (windows.cpp).
#pragma once

#include <CLI/CLI.hpp>

#include "backend.h"

// Before anything is written: where the help, the version and the errors go when they
// have nowhere yet, as a program of the Windows subsystem starts.
void PrepareOutput();

// How the window opens, as the command line asks.
struct WindowChoice {
  bool window = false;   // a window rather than full screen
  bool integer = false;  // whole-number scaling only
};
// The command line's options for the choice, where the window has them.
void AddWindowOptions(CLI::App& app, WindowChoice& choice);

// Opens the window; false, with a message on standard error, when there is none to open.
bool OpenWindow(const WindowChoice& choice);
void CloseWindow();
// Brings forward the window of the TomeRack that has the current directory's shelf open;
// false when none is found. `cameForward` says whether the desktop let it come forward.
bool BringOpenShelfForward(bool& cameForward);
// The window as the machine's backend.
const backend::Backend& WindowBackend();

// Where --user keeps the shelf, as the help says it, and why it is not known; the flag's
// help; who says --speak's texts; where the manual is.
extern const char kUserShelfHelp[];
extern const char kUserShelfUnknown[];
extern const char kUserFlagHelp[];
extern const char kSpeakerHelp[];
extern const char kManualHint[];
