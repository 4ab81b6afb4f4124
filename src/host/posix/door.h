// SPDX-License-Identifier: GPL-2.0-or-later
// What the hold and its door share on a POSIX host.
#pragma once

#include <string>

namespace host {

// The name of the lock file for the current directory; empty without a folder of the
// user's own (no HOME).
std::string LockName();

// Opens the door beside the lock file just taken, where the holder answers knocks and no
// door is open yet.
void OpenDoor(const std::string& lockName);
// Closes the lock file's door, if it has one, once the answer in progress is given.
void CloseDoor(const std::string& lockName);

}  // namespace host
