// SPDX-License-Identifier: GPL-2.0-or-later
// The monitor window's questions: answers read with LCPI in the light blue of its
// screen, and asked again, with a short message, while the caller cannot keep them.
#pragma once

#include <cstdint>
#include <string>

#include "input/lineinput.h"

// A run of n full blocks: printed with LCP in colour 9 it wipes n cells of the monitor's
// light-blue screen.
std::string Blocks(int16_t n);

struct Question {
  int16_t row, column;  // where LCPI asks
  machine::Echo echo;
  int16_t refusedWipe;  // cells wiped from the question's column when an answer is refused
  int16_t messageRow;   // the row of the monitor window that tells why
  std::string message;  // at most 14 characters, the width of the window
  bool (*keepable)(const std::string& answer);
};

// Pauses a second or until a key is pressed (that key begins the answer), then reads the
// answer; repeated until the answer is keepable. A refusal's message stays up until then.
// With the keys, Esc gives the question up (machine::LineGivenUp goes on to the caller):
// the answer's cells and any message show again what they showed before.
void Ask(const Question& question, std::string& answer);

// Waits for Enter (true) or Esc (false), the clock going on; other keys are ignored.
bool EnterOrEsc();
