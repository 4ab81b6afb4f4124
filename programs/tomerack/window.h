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
// Whether the current directory can hold the shelf named: the file can be written, or
// made where it is missing. Where it cannot, as where Windows starts a program of a
// shortcut with no "Start in" (a folder of Program Files or the system's), the run takes
// the user's own shelf. True on a host whose launchers choose the directory.
bool StartDirectoryHoldsShelf(const char* shelfName);
// The window as the machine's backend.
const backend::Backend& WindowBackend();
