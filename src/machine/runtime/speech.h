// SPDX-License-Identifier: GPL-2.0-or-later
// Speech (tomerack --speak): what the monitor shows, the questions and the answers typed,
// the help page and the locked gate, said aloud by a speaker program. What is told while
// the program works is said as one text when it next waits; each text cuts the last one
// short. The speaker runs beside the program, which never waits for it.
#pragma once

#include <string>
#include <string_view>

namespace machine {

// The speaker program, given each text as its last argument: empty for speech-dispatcher's
// spd-say. Speech is off until this is called.
void UseSpeech(const std::string& speaker);
bool Speaking();

// Adds a text of the screen's (code page 437) to what is said at the next wait.
void Tell(std::string_view text);
// While one stands, what is told is not said: texts shown from a file another user could
// have written.
class Unspoken {
 public:
  Unspoken();
  ~Unspoken();
  Unspoken(const Unspoken&) = delete;
  Unspoken& operator=(const Unspoken&) = delete;
};

// Tells the text screen's lines, top to bottom, blanks and full blocks left out.
void TellTextScreen();
// The program waits: says what was told since the last wait, if anything.
void SayTold();

}  // namespace machine
