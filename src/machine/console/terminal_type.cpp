// SPDX-License-Identifier: GPL-2.0-or-later
// Alone in its file: curses.h and term.h define a macro for every capability's name.
#include "console/terminal_type.h"

#include <curses.h>
#include <term.h>

namespace machine::console {

namespace {

constexpr const char* kOwnType = "tomerack";
constexpr std::string_view kXterm = "xterm";

}  // namespace

// The command inherits the program's environment but TERM, so ncurses' own search here
// (TERMINFO, ~/.terminfo, TERMINFO_DIRS, the system's directories) finds what the
// command's would.
std::string_view TerminalType() {
  TERMINAL* const before = cur_term;
  int found = 0;
  if (setupterm(kOwnType, -1, &found) != OK) return kXterm;
  del_curterm(set_curterm(before));
  return kOwnType;
}

}  // namespace machine::console
