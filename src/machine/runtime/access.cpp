// SPDX-License-Identifier: GPL-2.0-or-later
#include "runtime/access.h"

#include <cstdlib>

#include "runtime/speech.h"

namespace machine {

namespace {

// Set once by the entry point, before the session's first run; kept across its runs.
bool keysOn = false;

}  // namespace

void UseKeys(bool on) {
  keysOn = on;
}

bool KeysOn() {
  return keysOn;
}

void UseKeysAndSpeech(bool keys, bool speak) {
  UseKeys(keys || speak);
  if (!speak) return;
  const char* speaker = std::getenv("TOMERACK_SPEAK");
  UseSpeech(speaker ? speaker : "");
}

}  // namespace machine
