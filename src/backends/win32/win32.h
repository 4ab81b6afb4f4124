// SPDX-License-Identifier: GPL-2.0-or-later
// The window backend for Windows: GDI. Only this folder includes the window's headers.
#pragma once

#include "backend.h"

namespace win32 {

// The window as the machine's backend, for the entry point to install.
extern const backend::Backend kBackend;

// Opens the window, marked with the current directory's shelf; false, with a message on
// standard error, when it cannot be made.
bool Open();
void Close();
// Brings forward another TomeRack's window marked with the current directory's shelf;
// false when there is none.
bool BringForward();

}  // namespace win32
