// SPDX-License-Identifier: GPL-2.0-or-later
// The console of the text mode has no title to show a book's name in.
#include "console/console.h"

namespace machine::console {

void NameNextCommand(std::string_view) {}

}  // namespace machine::console
