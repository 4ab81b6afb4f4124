// SPDX-License-Identifier: GPL-2.0-or-later
#include "runtime/speech.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "host.h"
#include "runtime/program.h"
#include "video/codepage.h"
#include "video/screen.h"

namespace machine {

namespace {

constexpr char kSpdSay[] = "spd-say";
constexpr char kFullBlock = '\xDB';
// Between two texts told before one wait: a short pause in the voice.
constexpr char kJoin[] = ", ";

using Clock = std::chrono::steady_clock;
// The console's lines are said no sooner than this after the last text, so that each
// text has a while to be heard before the next cuts it short.
constexpr Clock::duration kHeardGap = std::chrono::milliseconds(1500);
// Up to this many lines heard together are said each; more, as their count and the last.
constexpr size_t kFewLines = 3;

struct Heard {
  bool listening = false;
  size_t lines = 0;  // settled since the last say
  std::string few;   // the first kFewLines of them, joined
  std::string last;  // the last of them
};

struct Speech {
  bool on = false;
  std::string speaker;                 // the program that speaks; empty for spd-say
  bool unavailable = false;            // it could not be started: said once, then speech is off
  bool missingShown = false;           // the program was told that it could not
  int hushes = 0;                      // Hush objects standing
  SpeechListener listener = nullptr;   // takes the texts in place of the speaker
  Heard heard;                         // the console's lines not said yet
  Clock::time_point saidAt;            // when the last text was said
  std::string told;                    // UTF-8, to be said at the next wait
  host::Process saying;                // the speaker of the last text
  std::vector<host::Process> earlier;  // speakers of earlier texts, reaped once they end
};
// The session's speech; UseSpeech sets it up before the first run.
Speech speech;

// spd-say hands its text to the speech server and ends at once: the server is asked to
// drop what it still says (-C), and the speaker is left to end. Another speaker says the
// text itself and is stopped. A text is never read as an option, whatever a book's name
// holds: one that begins with "-" ("--help") begins with a blank instead, which speakers
// say as nothing and which no option begins with; spd-say gets "--" before it besides.
std::vector<std::string> SpeakerWords(const std::string& text) {
  const std::string said = text.starts_with('-') ? ' ' + text : text;
  if (speech.speaker.empty()) return {kSpdSay, "-C", "--", said};
  return {speech.speaker, said};
}

void Unavailable(host::Failure failure) {
  speech.unavailable = true;
  if (speech.speaker.empty() && failure == host::Failure::Missing) {
    Warn("--speak: spd-say is not installed (Debian's speech-dispatcher), so nothing is said");
  } else {
    const std::string name = speech.speaker.empty() ? kSpdSay : speech.speaker;
    Warn("--speak: cannot start " + name + ": " + host::LastError() + ", so nothing is said");
  }
}

// What was heard, said before what was told since: it came first.
void TakeHeard() {
  Heard& heard = speech.heard;
  if (heard.lines == 0) return;
  std::string text =
      heard.lines <= kFewLines ? heard.few : std::to_string(heard.lines) + " lines, " + heard.last;
  if (!speech.told.empty()) text.append(kJoin).append(speech.told);
  speech.told = std::move(text);
  heard.lines = 0;
  heard.few.clear();
}

void HearLine(std::string_view line) {
  line = line.substr(0, line.find_last_not_of(' ') + 1);
  if (line.find_first_not_of(' ') == std::string_view::npos) return;
  Heard& heard = speech.heard;
  if (++heard.lines <= kFewLines) {
    if (!heard.few.empty()) heard.few += kJoin;
    heard.few += line;
  }
  heard.last = line;
}

void ReapEarlier() {
  for (host::Process& process : speech.earlier) host::ReapProcess(process);
  std::erase_if(speech.earlier, [](const host::Process& p) { return !p.IsRunning(); });
}

void CutShort() {
  host::ReapProcess(speech.saying);
  if (!speech.saying.IsRunning()) return;
  if (!speech.speaker.empty()) host::StopProcess(speech.saying);
  speech.earlier.push_back(speech.saying);
  speech.saying = {};
}

}  // namespace

void UseSpeech(const std::string& speaker) {
  speech.on = true;
  speech.speaker = speaker;
  speech.unavailable = false;
  speech.missingShown = false;
}

void StopSpeech() {
  speech.on = false;
  speech.told.clear();
  speech.heard = {};
}

bool Speaking() {
  return speech.on && !speech.unavailable;
}

void Tell(std::string_view text) {
  if (!Speaking() || speech.hushes > 0) return;
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  if (!speech.told.empty()) speech.told += kJoin;
  speech.told += TextToUtf8(text);
}

void TellTextScreen() {
  if (!Speaking()) return;
  for (int row = 0; row < kTextModeRows; ++row) {
    std::string line;
    for (int column = 0; column < kTextColumns; ++column) {
      const char c = static_cast<char>(screen.cells[row * kTextColumns + column].character);
      line += c == kFullBlock || c == '\0' ? ' ' : c;
    }
    Tell(line);
  }
}

Hush::Hush(bool on) : on_(on) {
  if (on_) ++speech.hushes;
}

Hush::~Hush() {
  if (on_) --speech.hushes;
}

Listening::Listening() {
  speech.heard.listening = true;
}

Listening::~Listening() {
  speech.heard.listening = false;
}

void HearLines(std::string_view lines) {
  if (!speech.heard.listening || !Speaking()) return;
  for (size_t from = 0; from < lines.size();) {
    const size_t end = std::min(lines.find('\n', from), lines.size());
    HearLine(lines.substr(from, end - from));
    from = end + 1;
  }
}

void SayHeard() {
  if (speech.heard.lines == 0 || Clock::now() - speech.saidAt < kHeardGap) return;
  SayTold();
}

void SayTextScreen() {
  TellTextScreen();
  SayTold();
}

bool TakeSpeakerMissing() {
  if (!speech.unavailable || speech.missingShown) return false;
  speech.missingShown = true;
  return true;
}

void ListenToSpeech(SpeechListener listener) {
  speech.listener = listener;
}

void SayTold() {
  ReapEarlier();
  TakeHeard();
  if (!Speaking() || speech.told.empty()) return;
  speech.saidAt = Clock::now();
  if (speech.listener) {
    speech.listener(speech.told);
    speech.told.clear();
    return;
  }
  CutShort();
  const host::Failure failure = host::StartProcess(SpeakerWords(speech.told), speech.saying);
  speech.told.clear();
  if (failure != host::Failure::None) Unavailable(failure);
}

}  // namespace machine
