// SPDX-License-Identifier: GPL-2.0-or-later
// The window the program is shown in: SDL's (sdl.cpp), or on Windows its own (windows.cpp).
#pragma once

#include "backend.h"

// Before anything is written: where the help, the version and the errors go when they
// have nowhere yet, as a program of the Windows subsystem starts.
void PrepareOutput();
// Opens the window; false, with a message on standard error, when there is none to open.
bool OpenWindow();
void CloseWindow();
// The window as the machine's backend.
const backend::Backend& WindowBackend();

// Where --user keeps the shelf, as the help says it, and why it is not known; the flag's
// help; who says --speak's texts; where the manual is.
extern const char kUserShelfHelp[];
extern const char kUserShelfUnknown[];
extern const char kUserFlagHelp[];
extern const char kSpeakerHelp[];
extern const char kManualHint[];
