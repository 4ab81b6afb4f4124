// SPDX-License-Identifier: GPL-2.0-or-later
// Where a user's own shelf lives when TomeRack is started from the desktop menu.
#pragma once

#include <string>

namespace machine {

// $XDG_CONFIG_HOME/tomerack, or ~/.config/tomerack when XDG_CONFIG_HOME is unset, empty
// or not absolute (as the XDG base directory rules say); empty when neither it nor HOME
// can be found. The directory is not created here.
std::string UserShelfDirectory();

// Makes the directory and those above it that are missing, each for its owner alone as
// the XDG rules ask of the directories they name. False, with the system's reason, when
// one cannot be made or what stands there is not a directory.
bool MakeDirectories(const std::string& path, std::string& reason);

}  // namespace machine
