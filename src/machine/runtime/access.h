// SPDX-License-Identifier: GPL-2.0-or-later
// The shelf without a mouse: whether the shelf and the editor read keys beside the
// mouse (tomerack --keys). A setting of the session, which the command line makes; off,
// the program is the mouse's alone and reads no key where the shelf stands.
#pragma once

namespace machine {

void UseKeys(bool on);
bool KeysOn();

// The place of the shelf the keys' highlight comes back to, kept across the session's
// runs (a restart, a book's batch file and the run it starts): a number the program gives
// the place, 0 for none. Each session starts with none.
void KeepPlace(int place);
int KeptPlace();

// The command line's --keys and --speak. Speech goes with the keys, since what it says
// follows the highlight; its speaker is the program named in TOMERACK_SPEAK, else spd-say.
void UseKeysAndSpeech(bool keys, bool speak);

}  // namespace machine
