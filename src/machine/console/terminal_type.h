// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal type a command is told it runs on: the console's own entry, xterm's less
// what the console does not carry out (packaging/tomerack.terminfo), where the command's
// terminfo has it, as the package installs it; else ncurses' xterm, whose sequences the
// emulator speaks and whose eight colours, bright with bold, are the console's (an entry
// of sixteen would claim more).
#pragma once

#include <string_view>

namespace machine::console {

std::string_view TerminalType();

}  // namespace machine::console
