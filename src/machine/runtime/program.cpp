// SPDX-License-Identifier: GPL-2.0-or-later
#include "runtime/program.h"

#include <algorithm>
#include <cstdio>

#include "backend.h"
#include "input/bios.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "runtime/speech.h"
#include "time/clock.h"
#include "time/timer.h"
#include "video/screen.h"

namespace machine {

namespace {
// Set when the window was closed; the session ends after this run.
bool quitRequested = false;
// Set when the latest run ended with an untrapped error; the session's exit status.
bool runFailed = false;
}  // namespace

void End() {
  throw ProgramEnd{};
}
void Quit() {
  quitRequested = true;
  throw ProgramEnd{};
}
bool QuitRequested() {
  return quitRequested;
}

void PowerOn() {
  ResetScreen();
  ResetBiosDataArea();
  ResetKeyboard();
  ResetMouse();
  ResetTimer();
  quitRequested = false;
}
void Restart() {
  throw ProgramRestart{};
}
bool RunFailed() {
  return runFailed;
}

void Idle(int64_t deadline) {
  SayTold();
  backend::Present();
  int64_t until = NextSecond();
  if (int64_t due = TimerDue(); due > Now()) until = std::min(until, due);
  if (deadline >= 0) until = std::min(until, deadline);
  backend::WaitForInput(until);
}

namespace {

// The keys the buffer holds, for the report at the end of a run.
std::string BufferedKeys() {
  std::string keys;
  uint16_t at = PeekWord(kKeyboardHead);
  const uint16_t tail = PeekWord(kKeyboardTail);
  for (int n = 0; at != tail && n < 16; ++n) {
    const uint8_t c = Peek(kBiosSegment * 16 + at);
    if (c == 13) {
      keys += "<CR>";
    } else if (c >= 32 && c < 127) {
      keys += static_cast<char>(c);
    } else {
      keys += "<" + std::to_string(c) + ">";
    }
    at += 2;
    if (at >= kEndOffset) at = kFirstSlotOffset;
  }
  return keys;
}

void ReportEnd() {
  backend::Report("run ends: head " + std::to_string(Peek(kKeyboardHead)) + " tail " +
                  std::to_string(Peek(kKeyboardTail)) + " keys " + BufferedKeys());
}

// An untrapped error as the BASIC runtime reports it: the message, then a key to go on.
void ReportError(const ProgramError& error) {
  const std::string& message = error.message;
  if (error.cause.empty()) {
    std::fprintf(stderr, "TomeRack: %s\n", message.c_str());
  } else {
    std::fprintf(stderr, "TomeRack: %s: %s\n", message.c_str(), error.cause.c_str());
  }
  runFailed = true;
  ResetTimer();
  MouseHide();
  SetTextColour(15);
  Print("", true);
  Print(message, true);
  Print("Hit any key to return to system", false);
  WaitForKey();
  // The rest of what was typed would be the interpreter's next command line.
  DropKeys();
}

// The run's flow: the entry, and the timer's handler each time a check point takes it.
void RunFlow(ProgramEntry entry) {
  ProgramEntry next = entry;
  for (;;) {
    try {
      next();
      End();
    } catch (const TimerEvent&) {
      next = TakeTimerEvent();
    }
  }
}

}  // namespace

void RunProgram(ProgramEntry entry) {
  for (;;) {
    ResetTimer();
    NewRunMouse();
    runFailed = false;
    backend::Report("run starts");
    try {
      RunFlow(entry);
    } catch (const ProgramRestart&) {
      backend::Report("restart");
      continue;
    } catch (const ProgramEnd&) {
    } catch (const ProgramError& error) {
      ReportError(error);
    }
    ReportEnd();
    // What the run told last (a book starting) is said before whatever comes next.
    SayTold();
    return;
  }
}

}  // namespace machine
