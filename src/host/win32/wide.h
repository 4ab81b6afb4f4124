// SPDX-License-Identifier: GPL-2.0-or-later
// The Win32 side's crossing of names and command lines: the host's wide (UTF-16) calls
// take what the platform holds as UTF-8.
#pragma once

#include <string>

#include "host.h"

namespace host::win32 {

std::wstring Wide(const std::string& utf8);
// A path for the wide calls, its "/" as "\\": Wine takes a path that begins with "/" for
// one of the POSIX host under it.
std::wstring Path(const std::string& utf8);
std::string Utf8(const std::wstring& wide);

// The failure of the host call that just failed (GetLastError).
Failure LastFailure();

}  // namespace host::win32
