// SPDX-License-Identifier: GPL-2.0-or-later
// The console's flow: a command shown from its start to its end, the keyboard its own
// meanwhile, and a failure held in front of the user until a key.
#include "console/console.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "backend.h"
#include "console/process.h"
#include "console/terminal.h"
#include "runtime/speech.h"
#include "video/codepage.h"
#include "video/screen.h"

namespace machine::console {

namespace {

enum class State { Idle, Running, Held };

// The console of a power-on: its terminal, and what the keyboard is for.
struct Console {
  Terminal terminal;
  // The command, the held failure, or (idle) the keyboard buffer.
  State state = State::Idle;
  // The command whose terminal takes the keys, while it runs.
  HostProcess* running = nullptr;
  // The command named the window's title (OSC 0 or 2): its own is given back at the end.
  bool titled = false;
};
// The one owner of the console's state, made anew at each power-on.
std::unique_ptr<Console> console;

Console& Current() {
  if (!console) console = std::make_unique<Console>();
  return *console;
}

constexpr std::string_view kLineEnd = "\r\n";
// What a held failure asks of the user, behind the line naming it. The dash shows as the
// code page's horizontal line (GlyphByte).
constexpr std::string_view kPressAKey = " \u2014 press a key to return";
// The shell's status for a command it could not start, and for one a signal ended: 128
// plus the signal.
constexpr int kNotStarted = 127;
constexpr int kSignalled = 128;
// Shift+PgUp's lines: a screenful, less the line that stays to read on.
constexpr int kPageLines = kTextModeRows - 1;

void ToCommand(std::string_view bytes) {
  if (Current().running != nullptr) Current().running->Write(bytes);
}

// The command's output on the screen; standard output gets its text as the screen shows
// it, and the window the title it names.
void Show(const std::string& output) {
  if (output.empty()) return;
  Feed(output);
  std::string title;
  if (Current().terminal.TakeTitle(title)) {
    backend::SetTitle(title);
    Current().titled = true;
  }
}

// A line of the console's own, in UTF-8, on a line of its own.
void ShowLine(std::string_view utf8) {
  std::string line = Current().terminal.AtLineStart() ? "" : std::string(kLineEnd);
  line.append(utf8).append(kLineEnd);
  Feed(line);
}

// The backend told of the command's run, from just before its start to its end, a held
// failure's key included.
struct CommandRunning {
  CommandRunning() { backend::CommandRuns(true); }
  ~CommandRunning() { backend::CommandRuns(false); }
  CommandRunning(const CommandRunning&) = delete;
  CommandRunning& operator=(const CommandRunning&) = delete;
};

// Back to idle whichever way the command's run ends, the window's close included.
struct ConsoleInUse {
  ConsoleInUse() { ConnectTerminal(ToCommand); }
  ~ConsoleInUse() {
    Console& c = Current();
    c.running = nullptr;
    c.state = State::Idle;
    c.terminal.ShowCursor(false);
    if (std::exchange(c.titled, false)) backend::SetTitle({});
  }
  ConsoleInUse(const ConsoleInUse&) = delete;
  ConsoleInUse& operator=(const ConsoleInUse&) = delete;
};

int RunToEnd(HostProcess& command) {
  const SignalsToCommand signals;
  Console& c = Current();
  c.running = &command;
  c.state = State::Running;
  c.terminal.ShowCursor(true);
  for (;;) {
    Show(command.TakeOutput());
    if (command.Ended()) break;
    backend::Present();
    backend::WaitForInput(-1);
  }
  c.running = nullptr;
  c.terminal.ShowCursor(false);
  if (command.Signal() != 0) return kSignalled + command.Signal();
  return command.ExitStatus();
}

// The failure stays in front of the user until a key.
void Hold(std::string line) {
  line.append(kPressAKey);
  ShowLine(line);
  WriteShownText();
  SayTold();
  Current().state = State::Held;
  while (Current().state == State::Held) {
    backend::Present();
    backend::WaitForInput(-1);
  }
}

// A key while the console takes keys: it lets a held failure go, or is the command's.
bool KeyForCommand() {
  State& state = Current().state;
  if (state == State::Held) {
    state = State::Idle;
    return false;
  }
  return state == State::Running;
}

}  // namespace

int Run(const std::string& line) {
  const ConsoleInUse inUse;
  const CommandRunning told;
  Feed({});
  Current().terminal.ResetModes();
  // Speech hears the lines from here on, not what an earlier command left on the screen.
  const Listening listening;
  HostProcess command(line, kTextModeRows, kTextColumns);
  if (!command.Failure().empty()) {
    Hold("TomeRack: " + command.Failure());
    return kNotStarted;
  }
  const int status = RunToEnd(command);
  WriteShownText();
  if (command.Signal() != 0) {
    Hold("Ended by signal " + std::to_string(command.Signal()));
  } else if (status != 0) {
    Hold("Exit status " + std::to_string(status));
  }
  return status;
}

void Say(std::string_view line) {
  Feed(TextToUtf8(line).append(kLineEnd));
}

Terminal& TheTerminal() {
  return Current().terminal;
}

void PowerOn() {
  console = std::make_unique<Console>();
}

bool TakesKeys() {
  return Current().state != State::Idle;
}

// Shift+PgUp and Shift+PgDn move the view of the history, as terminals have them; the
// command never gets them.
void PressKey(std::string_view name, int modifiers) {
  if (!KeyForCommand()) return;
  Terminal& terminal = Current().terminal;
  if (modifiers == kShift && (name == "PgUp" || name == "PgDn")) {
    terminal.ScrollView(name == "PgUp" ? kPageLines : -kPageLines);
    return;
  }
  terminal.LiveView();
  SendKey(name, modifiers);
}

void TypeCharacter(char32_t character, int modifiers) {
  if (!KeyForCommand()) return;
  Current().terminal.LiveView();
  SendCharacter(character, modifiers);
}

void TypeText(std::string_view utf8) {
  if (!KeyForCommand()) return;
  Current().terminal.LiveView();
  SendBytes(utf8);
}

bool CommandRuns() {
  return Current().state == State::Running;
}

bool AwaitCommand(std::chrono::steady_clock::time_point deadline) {
  HostProcess* running = Current().running;
  return running != nullptr && running->Await(deadline);
}

}  // namespace machine::console
