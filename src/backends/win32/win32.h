// SPDX-License-Identifier: GPL-2.0-or-later
// The window backend for Windows: GDI. Only this folder includes the window's headers.
#pragma once

namespace win32 {

// Opens the window; false, with a message on standard error, when it cannot be made.
bool Open();
void Close();

}  // namespace win32
