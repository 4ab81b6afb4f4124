// SPDX-License-Identifier: GPL-2.0-or-later
// The shelf without a mouse: whether the shelf and the editor read keys beside the
// mouse (tomerack --keys). A setting of the session, which the command line makes; off,
// the program is the mouse's alone and reads no key where the shelf stands.
#pragma once

namespace machine {

void UseKeys(bool on);
bool KeysOn();

// The command line's --keys and --speak. Speech goes with the keys, since what it says
// follows the highlight; its speaker is the program named in TOMERACK_SPEAK, else spd-say.
void UseKeysAndSpeech(bool keys, bool speak);

}  // namespace machine
