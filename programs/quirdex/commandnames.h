// SPDX-License-Identifier: GPL-2.0-or-later
// The programs a book's command line runs, as the host's shell reads it.
#pragma once

#include <string>
#include <vector>

// The name of each command the line runs, in order, as the shell will look it up: on a
// POSIX host the first word, which /bin/sh runs; on Windows the first word of each
// command between &, &&, || and |, as cmd.exe reads them at its prompt (its variables
// expanded, quotes and ^ taken away, a leading @, parentheses and redirections left out;
// after REM, IF or FOR the rest is that command's). UTF-8.
std::vector<std::string> CommandNames(const std::string& line);
