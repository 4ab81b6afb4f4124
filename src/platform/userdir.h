// Where a user's own shelf lives when TomeRack is started from the desktop menu.
#pragma once

#include <string>

namespace platform {

// $XDG_CONFIG_HOME/tomerack, or ~/.config/tomerack when XDG_CONFIG_HOME is unset, empty
// or not absolute (as the XDG base directory rules say); empty when neither it nor HOME
// can be found. The directory is not created here.
std::string UserShelfDirectory();

}  // namespace platform
