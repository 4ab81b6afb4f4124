// SPDX-License-Identifier: GPL-2.0-or-later
// What the openings of files share on a POSIX host.
#pragma once

#include <string>

#include "host.h"

namespace host {

// The failure an opening's errno stands for.
Failure OpenFailure(int error);
// Opens the name, from the folder's descriptor (or AT_FDCWD), never waiting and never
// inherited by the programs started later; a file it creates is its owner's alone.
int OpenFdAt(int folder, const std::string& name, int flags);
// Takes DOS's sharing on a file just opened, which becomes the File; closes it when it
// is no regular file or the sharing refuses it.
Failure Share(int fd, Access access, File& file);

}  // namespace host
