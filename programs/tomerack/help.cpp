// SPDX-License-Identifier: GPL-2.0-or-later
#include "help.h"

#ifdef _WIN32

const char kUserShelfHelp[] =
    "Your own shelf directory is %APPDATA%\\tomerack, also where the current one cannot hold "
    "the shelf.";
const char kUserShelfUnknown[] = "APPDATA is not set";
const char kUserFlagHelp[] = "start in your own shelf directory (made if missing)";
const char kSpeakerHelp[] = "--speak says its texts with the program named in TOMERACK_SPEAK.";
const char kManualHint[] = "/? shows this help too. See README.txt beside tomerack.exe.";

#else

const char kUserShelfHelp[] =
    "Your own shelf directory is $XDG_CONFIG_HOME/tomerack, or ~/.config/tomerack.";
const char kUserShelfUnknown[] = "HOME is not set";
const char kUserFlagHelp[] =
    "start in your own shelf directory (made if missing), as the menu does";
const char kSpeakerHelp[] =
    "--speak says its texts with spd-say, or with the program named in TOMERACK_SPEAK.";
const char kManualHint[] = "See tomerack(1).";

#endif
