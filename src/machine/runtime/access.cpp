// SPDX-License-Identifier: GPL-2.0-or-later
#include "runtime/access.h"

#include <cstdlib>

#include "runtime/speech.h"

namespace machine {

namespace {

// Set once by the entry point, before the session's first run; kept across its runs.
bool keysOn = false;
// Set as the program chooses a place; the session forgets it as it starts.
int keptPlace = 0;

}  // namespace

void UseKeys(bool on) {
  keysOn = on;
}

bool KeysOn() {
  return keysOn;
}

void KeepPlace(int place) {
  keptPlace = place;
}

int KeptPlace() {
  return keptPlace;
}

void UseKeysAndSpeech(bool keys, bool speak) {
  UseKeys(keys || speak);
  if (!speak) return StopSpeech();
  const char* speaker = std::getenv("TOMERACK_SPEAK");
  UseSpeech(speaker ? speaker : "");
}

}  // namespace machine
