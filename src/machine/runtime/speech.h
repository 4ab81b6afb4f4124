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
// Speech off again, as before UseSpeech.
void StopSpeech();
bool Speaking();

// Adds a text of the screen's (code page 437) to what is said at the next wait.
void Tell(std::string_view text);

// While one stands (made on), nothing is told: what is drawn meanwhile is said in other
// words by the caller, or is not so (a prompt for a code there is none of).
class Hush {
 public:
  explicit Hush(bool on = true);
  ~Hush();
  Hush(const Hush&) = delete;
  Hush& operator=(const Hush&) = delete;

 private:
  bool on_;
};

// While one stands (a book's command runs on the console, or its failure is held), the
// console's lines are heard as they settle. What is heard is said at the next SayHeard
// that comes a while after the last text (a flood as its count and its last line), or
// with the next text told.
class Listening {
 public:
  Listening();
  ~Listening();
  Listening(const Listening&) = delete;
  Listening& operator=(const Listening&) = delete;
};
// Lines of the console's text (UTF-8, each ended by '\n') that settled on its screen.
void HearLines(std::string_view lines);
// The console wrote a chunk of output: says what was heard, unless too soon.
void SayHeard();
// Says the text screen as it stands (the console's last screenful), at once.
void SayTextScreen();

// Whether the speaker could not be started, told once: the program shows it where the
// user looks, beside the line on standard error.
bool TakeSpeakerMissing();

// Texts go to the listener, not to a speaker program, when one is given (a test's record).
using SpeechListener = void (*)(const std::string& text);
void ListenToSpeech(SpeechListener listener);
// Tells the text screen's lines, top to bottom, blanks and full blocks left out.
void TellTextScreen();
// The program waits: says what was heard and told since the last wait, if anything.
void SayTold();

}  // namespace machine
