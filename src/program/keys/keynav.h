// SPDX-License-Identifier: GPL-2.0-or-later
// The shelf and the editor chosen by keys (tomerack --keys). A highlight stands on one
// place of the shelf: a book, the "HELP" or "CFG" book, the signature, the stars, or in
// the editor the light. The arrows move it along the shelf and between its rows, Home
// and End to the first and last book, Tab to the places that are no book, a letter or
// digit to the next book whose name begins so; Enter chooses it as a press would, F1 is
// "HELP", F2 "CFG", F3 the light, F10 the stars, and Esc in the editor the stars. The monitor shows
// the highlighted place's name and command.
#pragma once

#include <vector>

#include "spines/hitmap.h"

// The selection loop chooses among the configured books, the editor among every slot.
enum class Chooser : uint8_t { Shelf, Editor };

// Reads the books' names and commands and puts the highlight on: at the shelf on the
// place kept last (KeepPlace), else on the first configured book; in the editor on the
// place it stood on before.
void StartKeys(Chooser chooser);
// The highlighted place's name and, below it, its command, in the monitor's second and
// third lines; the monitor's words for the shelf while the keys choose.
void ShowPlace();
// Wipes those two lines, as the editor's header leaves them for its questions.
void WipePlace();
// The place a press or a key chose, where the highlight comes back to at the shelf's
// next start in the session: a book opened or edited, "HELP", "CFG", the signature.
void KeepPlace(const Hit& chosen);
// Reads a waiting key and moves the highlight, or chooses: chosen is then the target of
// the map that a press on the highlighted place hits. False when no key was waiting.
bool KeyStep(const std::vector<Hit>& map, const Hit*& chosen);
