// SPDX-License-Identifier: GPL-2.0-or-later
// The console's flow: a command shown from its start to its end, the keyboard its own
// meanwhile, and a failure held in front of the user until a key.
#include "console/console.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "backend.h"
#include "console/process.h"
#include "console/state.h"
#include "console/terminal.h"
#include "runtime/speech.h"
#include "video/codepage.h"
#include "video/screen.h"

namespace machine::console {

namespace {

using Mode = Console::State::Mode;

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

// The command's output on the screen; standard output gets its text as the screen shows
// it, and the window the title it names.
void Show(Console::State& console, const parser::RecordedTokens& output) {
  if (output.Empty()) return;
  console.terminal.Feed(output);
  std::string title;
  if (console.terminal.TakeTitle(title)) {
    backend::SetTitle(title);
    console.titled = true;
  }
}

// A line of the console's own, in UTF-8, on a line of its own.
void ShowLine(Terminal& terminal, std::string_view utf8) {
  std::string line = terminal.AtLineStart() ? "" : std::string(kLineEnd);
  line.append(utf8).append(kLineEnd);
  terminal.Feed(line);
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
class ConsoleInUse {
 public:
  explicit ConsoleInUse(Console::State& console) : console_(console) {
    console_.terminal.Connect([&console](std::string_view bytes) {
      if (console.running != nullptr) console.running->Write(bytes);
    });
  }
  ~ConsoleInUse() {
    console_.running = nullptr;
    console_.mode = Mode::Idle;
    console_.terminal.ShowCursor(false);
    if (std::exchange(console_.titled, false)) backend::SetTitle({});
  }
  ConsoleInUse(const ConsoleInUse&) = delete;
  ConsoleInUse& operator=(const ConsoleInUse&) = delete;

 private:
  Console::State& console_;
};

int RunToEnd(Console::State& console, HostProcess& command) {
  const SignalsToCommand signals;
  console.running = &command;
  console.mode = Mode::Running;
  console.terminal.ShowCursor(true);
  for (;;) {
    Show(console, command.TakeOutput());
    if (command.Ended()) break;
    backend::Present();
    backend::WaitForInput(-1);
  }
  console.running = nullptr;
  console.terminal.ShowCursor(false);
  if (command.Signal() != 0) return kSignalled + command.Signal();
  return command.ExitStatus();
}

// The failure stays in front of the user until a key.
void Hold(Console::State& console, std::string line) {
  line.append(kPressAKey);
  ShowLine(console.terminal, line);
  console.terminal.WriteShownText();
  SayTold();
  console.mode = Mode::Held;
  while (console.mode == Mode::Held) {
    backend::Present();
    backend::WaitForInput(-1);
  }
}

// A key while the console takes keys: it lets a held failure go, or is the command's.
bool KeyForCommand(Mode& mode) {
  if (mode == Mode::Held) {
    mode = Mode::Idle;
    return false;
  }
  return mode == Mode::Running;
}

}  // namespace

Console::Console() : state_(std::make_unique<State>()) {}
Console::~Console() = default;

int Console::Run(const std::string& line) {
  State& console = *state_;
  const ConsoleInUse inUse(console);
  const CommandRunning told;
  console.terminal.Feed(std::string_view());
  console.terminal.ResetModes();
  // Speech hears the lines from here on, not what an earlier command left on the screen.
  const Listening listening;
  HostProcess command(line, kTextModeRows, kTextColumns);
  if (!command.Failure().empty()) {
    Hold(console, "TomeRack: " + command.Failure());
    return kNotStarted;
  }
  const int status = RunToEnd(console, command);
  console.terminal.WriteShownText();
  if (command.Signal() != 0) {
    Hold(console, "Ended by signal " + std::to_string(command.Signal()));
  } else if (status != 0) {
    Hold(console, "Exit status " + std::to_string(status));
  }
  return status;
}

void Console::Say(std::string_view line) {
  state_->terminal.Feed(TextToUtf8(line).append(kLineEnd));
}

bool Console::TakesKeys() const {
  return state_->mode != Mode::Idle;
}

// Shift+PgUp and Shift+PgDn move the view of the history, as terminals have them; the
// command never gets them.
void Console::PressKey(std::string_view name, int modifiers) {
  if (!KeyForCommand(state_->mode)) return;
  Terminal& terminal = state_->terminal;
  if (modifiers == kShift && (name == "PgUp" || name == "PgDn")) {
    terminal.ScrollView(name == "PgUp" ? kPageLines : -kPageLines);
    return;
  }
  terminal.LiveView();
  terminal.SendKey(name, modifiers);
}

void Console::TypeCharacter(char32_t character, int modifiers) {
  if (!KeyForCommand(state_->mode)) return;
  state_->terminal.LiveView();
  state_->terminal.SendCharacter(character, modifiers);
}

void Console::TypeText(std::string_view utf8) {
  if (!KeyForCommand(state_->mode)) return;
  state_->terminal.LiveView();
  state_->terminal.SendBytes(utf8);
}

bool Console::CommandRuns() const {
  return state_->mode == Mode::Running;
}

bool Console::AwaitCommand(std::chrono::steady_clock::time_point deadline) {
  HostProcess* running = state_->running;
  return running != nullptr && running->Await(deadline);
}

}  // namespace machine::console
