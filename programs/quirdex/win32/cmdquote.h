// SPDX-License-Identifier: GPL-2.0-or-later
// A program and its arguments, as a shortcut holds them, written for cmd.exe.
#pragma once

#include <optional>
#include <string>

// The command line that cmd.exe /s /c hands to the program as it is here: what cmd.exe
// would take as its own outside quotes (& | < > ^ ( )) escaped with ^. Explorer starts a
// shortcut's program with its arguments as they are written, and a book must give it
// the same. Nothing, with the reason, where no escape makes cmd.exe leave the line so:
// a line break, which ends its command, or two %, between which it would expand a
// variable of that name before it reads any ^ (or, Wine's, after).
std::optional<std::wstring> ForCmd(const std::wstring& line, std::string& reason);
