// SPDX-License-Identifier: GPL-2.0-or-later
// What a book's launch will meet on this machine: its directory and its program.
#pragma once

#include <optional>
#include <string>

// The host path of a book's directory as the launch's "CD\" finds it from the root of the
// book's drive (the current one when none is named), each name matched without regard to
// case; nothing when the drive or a name is not there.
std::optional<std::string> HostDirectory(const std::string& drive, const std::string& directory);

// The first program a command line runs that is not found, empty when each command names
// something that will run: a command of the interpreter, a batch file in the book's
// directory, a command of the shell, or a program on PATH (or at the path given, from
// the book's directory). Each command's name is read as the host's shell reads it.
std::string MissingCommand(const std::string& command, const std::string& hostDirectory);
