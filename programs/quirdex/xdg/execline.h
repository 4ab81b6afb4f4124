// SPDX-License-Identifier: GPL-2.0-or-later
// A desktop entry's Exec line as a command line for /bin/sh.
#pragma once

#include <optional>
#include <string>

// The Exec value (its string escapes already read) with its field codes removed, as a
// launch with no files, URLs, icon or name to pass would leave it: "%%" stands for "%",
// every other code for nothing. Its words are taken as GLib takes them and quoted again
// so that /bin/sh -c gives the program the same arguments. Nothing when the line has no
// words or cannot be parsed (an open quote).
std::optional<std::string> ShellCommand(const std::string& exec);
