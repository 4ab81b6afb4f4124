// SPDX-License-Identifier: GPL-2.0-or-later
#include "sim/script.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "console/console.h"
#include "input/keyboard.h"
#include "input/keys.h"
#include "input/mouse.h"
#include "input/router.h"
#include "present/png.h"
#include "present/render.h"
#include "runtime/session.h"
#include "sim/clock.h"
#include "sim/sim.h"
#include "video/screen.h"

namespace sim {

namespace {

struct Progress {
  std::vector<Command> commands;
  size_t next = 0;
  int64_t waitUntil = -1;  // a wait in progress: virtual time it ends
  std::string typing;      // keys of a type command still to give
  // A wait in progress while a host command runs: the real time it ends.
  std::optional<std::chrono::steady_clock::time_point> commandWaitUntil;
};
Progress progress;

// How long the runner waits at a time for a command that the script leaves to end.
constexpr auto kLongWait = std::chrono::hours(1);

[[noreturn]] void Refuse(const Command& c, const std::string& why) {
  throw ScriptError{c.line, why};
}

bool ToInt(const std::string& word, int& value) {
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  return error == std::errc{} && end == word.data() + word.size();
}

bool ToSeconds(const std::string& word, double& seconds) {
  std::istringstream in(word);
  return (in >> seconds) && in.eof() && seconds >= 0;
}

struct Clock {
  int month, day, year, hour, minute, second;
};

bool ParseClock(const Command& c, Clock& t) {
  if (c.words.size() != 2) return false;
  return std::sscanf(c.words[0].c_str(), "%2d-%2d-%4d", &t.month, &t.day, &t.year) == 3 &&
         std::sscanf(c.words[1].c_str(), "%2d:%2d:%2d", &t.hour, &t.minute, &t.second) == 3 &&
         t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31 && t.hour < 24 &&
         t.minute < 60 && t.second < 60;
}

bool ParsePoint(const Command& c, int& x, int& y) {
  return c.words.size() == 2 && ToInt(c.words[0], x) && ToInt(c.words[1], y);
}

bool ParseAlt(const std::string& word, int& code) {
  return word.rfind("Alt+", 0) == 0 && word.size() > 4 &&
         std::all_of(word.begin() + 4, word.end(), [](char d) { return d >= '0' && d <= '9'; }) &&
         ToInt(word.substr(4), code);
}

// Ctrl+Shift and a letter, which a terminal takes as Ctrl and the letter: a key of the
// window's own beside it (speech's reading of the console).
constexpr std::string_view kCtrlShift = "Ctrl+Shift+";

bool IsCtrlShiftLetter(const std::string& word) {
  return word.size() == kCtrlShift.size() + 1 && word.starts_with(kCtrlShift) &&
         word.back() >= 'A' && word.back() <= 'Z';
}

// Shift and a key without text, which the console takes with Shift held (Shift+PgUp).
constexpr std::string_view kShiftPrefix = "Shift+";

bool IsShiftKey(const std::string& word) {
  return word.starts_with(kShiftPrefix) && machine::KeyByName(word.substr(kShiftPrefix.size()));
}

bool KnownKey(const std::string& word) {
  int code;
  return word.size() == 1 || machine::KeyByName(word) || ParseAlt(word, code) ||
         IsCtrlShiftLetter(word) || IsShiftKey(word);
}

// drag X1 Y1 X2 Y2 [Shift]: the left button pressed at one point and released at the other.
struct Drag {
  int fromX, fromY, toX, toY;
  int modifiers;
};

bool ParseDrag(const Command& c, Drag& d) {
  const size_t n = c.words.size();
  if ((n != 4 && n != 5) || (n == 5 && c.words[4] != "Shift")) return false;
  d.modifiers = n == 5 ? machine::console::kShift : 0;
  return ToInt(c.words[0], d.fromX) && ToInt(c.words[1], d.fromY) && ToInt(c.words[2], d.toX) &&
         ToInt(c.words[3], d.toY);
}

// wheel N: the wheel turned N notches, up where N is positive.
bool ParseWheel(const Command& c, int& notches) {
  return c.words.size() == 1 && ToInt(c.words[0], notches) && notches != 0;
}

void Check(const Command& c) {
  Clock t;
  Drag d;
  int x, y;
  double seconds;
  const std::string& v = c.verb;
  const bool good = (v == "clock" && ParseClock(c, t)) ||
                    (v == "wait" && c.words.size() == 1 && ToSeconds(c.words[0], seconds)) ||
                    (v == "key" && c.words.size() == 1 && KnownKey(c.words[0])) ||
                    ((v == "type" || v == "paste") && !c.rest.empty()) ||
                    ((v == "move" || v == "click" || v == "rclick") && ParsePoint(c, x, y)) ||
                    (v == "drag" && ParseDrag(c, d)) || (v == "wheel" && ParseWheel(c, x)) ||
                    ((v == "shot" || v == "dump") && c.words.size() == 1);
  if (!good) Refuse(c, "cannot read '" + v + (c.rest.empty() ? "" : " " + c.rest) + "'");
}

// A key of the script: Alt+ and a character code, a key by its name, or a character.
void PressKey(machine::Router& router, const std::string& word) {
  int code;
  if (ParseAlt(word, code)) {
    router.RouteAltCode(std::string_view(word).substr(4));
  } else if (IsCtrlShiftLetter(word)) {
    // The window hands such a key on only while the console has the keys.
    if (router.KeysToConsole()) {
      router.RouteCharacter(static_cast<char32_t>(word.back()),
                            machine::console::kCtrl | machine::console::kShift);
    }
  } else if (IsShiftKey(word)) {
    router.RouteNamedKey(word.substr(kShiftPrefix.size()), machine::console::kShift);
  } else if (machine::KeyByName(word)) {
    router.RouteNamedKey(word);
  } else {
    router.RouteTextByte(static_cast<uint8_t>(word[0]));
  }
}

void Shot(const Command& c) {
  machine::Picture picture;
  machine::RenderScreen(machine::screen, true, picture);
  if (machine::mouse.visible) machine::DrawPointer(picture, machine::mouse.x, machine::mouse.y);
  if (!machine::WritePng(picture, c.words[0])) Refuse(c, "cannot write " + c.words[0]);
}

void Dump(const Command& c) {
  std::ofstream out(c.words[0], std::ios::binary);
  const machine::Screen& s = machine::screen;
  if (s.mode == machine::ScreenMode::C) {
    for (const machine::TextCell& cell : s.cells)
      out.put(static_cast<char>(cell.character)).put(static_cast<char>(cell.attribute));
  } else {
    out.write(reinterpret_cast<const char*>(s.pixels.data()),
              machine::kScreenWidth * machine::ScreenHeight());
  }
  if (!out) Refuse(c, "cannot write " + c.words[0]);
}

// The pointer and a click for a command that asked for mouse reports: a press and a
// release.
void ConsoleMouse(machine::console::Console& console, const std::string& verb, int x, int y) {
  constexpr int kLeft = 1;
  constexpr int kRight = 3;
  console.MoveMouse(x, y);
  if (verb == "move") return;
  const int button = verb == "click" ? kLeft : kRight;
  console.PressMouse(button, true);
  console.PressMouse(button, false);
}

// A drag selects on the console, or is the command's where it takes the mouse; the
// machine's mouse has none.
void DragMouse(machine::console::Console& console, const Drag& d) {
  constexpr int kLeft = 1;
  if (console.Selects(d.modifiers)) {
    console.PressToSelect(d.fromX, d.fromY, true);
    console.DragTo(d.toX, d.toY);
    console.PressToSelect(d.toX, d.toY, false);
  } else if (console.TakesMouse()) {
    console.MoveMouse(d.fromX, d.fromY, d.modifiers);
    console.PressMouse(kLeft, true, d.modifiers);
    console.MoveMouse(d.toX, d.toY, d.modifiers);
    console.PressMouse(kLeft, false, d.modifiers);
  } else {
    machine::MouseMoved(d.toX, d.toY);
  }
}

// The wheel moves the console's view, or is the command's where it takes the mouse.
void TurnWheel(machine::console::Console& console, int notches) {
  constexpr int kWheelUp = 4;
  constexpr int kWheelDown = 5;
  if (!console.TakesMouse()) {
    console.TurnWheel(notches);
    return;
  }
  for (int i = 0; i < std::abs(notches); ++i) {
    console.PressMouse(notches > 0 ? kWheelUp : kWheelDown, true);
  }
}

void SetScriptClock(const Command& c) {
  Clock t;
  ParseClock(c, t);
  SetClock(t.month, t.day, t.year, t.hour, t.minute, t.second);
}

// Carries out one command; true when the program has something new to act on.
bool Execute(const Command& c, machine::Session& session) {
  machine::console::Console& console = session.TheConsole();
  machine::Router& router = session.TheRouter();
  int x = 0, y = 0;
  if (c.verb == "clock") {
    SetScriptClock(c);
    return true;
  }
  if (c.verb == "wait") {
    double seconds;
    ToSeconds(c.words[0], seconds);
    if (console.CommandRuns()) {
      progress.commandWaitUntil = std::chrono::steady_clock::now() +
                                  std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                      std::chrono::duration<double>(seconds));
      return false;
    }
    progress.waitUntil = virtualClock.now + static_cast<int64_t>(seconds * 1e6);
    return false;
  }
  if (c.verb == "key") {
    PressKey(router, c.words[0]);
    return true;
  }
  if (c.verb == "type") {
    // The console takes the text at once; the buffer a key at each wait of the program.
    if (router.KeysToConsole()) {
      router.RouteText(c.rest);
      return true;
    }
    progress.typing = c.rest;
    return false;
  }
  if (c.verb == "shot") {
    Shot(c);
    return false;
  }
  if (c.verb == "dump") {
    Dump(c);
    return false;
  }
  if (c.verb == "paste") {
    console.Paste(c.rest);
    return true;
  }
  if (Drag d; c.verb == "drag" && ParseDrag(c, d)) {
    DragMouse(console, d);
    return true;
  }
  if (c.verb == "wheel") {
    ParseWheel(c, x);
    TurnWheel(console, x);
    return true;
  }
  ParsePoint(c, x, y);
  if (console.TakesMouse()) {
    ConsoleMouse(console, c.verb, x, y);
    return true;
  }
  machine::MouseMoved(x, y);
  if (c.verb == "click") machine::MousePressed(machine::Button::Left);
  if (c.verb == "rclick") machine::MousePressed(machine::Button::Right);
  return true;
}

}  // namespace

std::vector<Command> ParseScript(const std::string& text) {
  std::vector<Command> commands;
  std::istringstream in(text);
  std::string raw;
  for (int line = 1; std::getline(in, raw); ++line) {
    if (const size_t hash = raw.find('#'); hash != std::string::npos && raw.rfind("type", 0) != 0)
      raw.erase(hash);
    std::istringstream words(raw);
    Command c{line, {}, {}, {}};
    if (!(words >> c.verb)) continue;
    const size_t start = raw.find(c.verb) + c.verb.size();
    c.rest = raw.substr(std::min(raw.size(), start + 1));
    for (std::string word; words >> word;) c.words.push_back(word);
    if (!c.rest.empty() && c.rest.back() == '\r') c.rest.pop_back();
    Check(c);
    commands.push_back(std::move(c));
  }
  return commands;
}

void LoadScript(std::vector<Command> commands) {
  // A picture's file is named from where the session starts: the batch file changes the
  // current directory while a book's command runs.
  for (Command& c : commands) {
    if (c.verb == "shot" || c.verb == "dump")
      c.words[0] = std::filesystem::absolute(c.words[0]).string();
  }
  progress = {std::move(commands), 0, -1, {}, {}};
  while (progress.next < progress.commands.size() &&
         progress.commands[progress.next].verb == "clock") {
    SetScriptClock(progress.commands[progress.next++]);
  }
}

int PendingLine() {
  if (progress.waitUntil >= 0 || !progress.typing.empty() || progress.commandWaitUntil)
    return progress.commands[progress.next - 1].line;
  return progress.next < progress.commands.size() ? progress.commands[progress.next].line : 0;
}

void StepScript(int64_t deadline, machine::Session& session) {
  machine::console::Console& console = session.TheConsole();
  for (;;) {
    if (progress.commandWaitUntil) {
      const auto until = *progress.commandWaitUntil;
      if (!console.AwaitCommand(until) || std::chrono::steady_clock::now() >= until) {
        progress.commandWaitUntil.reset();
      }
      return;
    }
    if (progress.waitUntil >= 0) {
      const int64_t to = deadline < 0 ? progress.waitUntil : std::min(deadline, progress.waitUntil);
      virtualClock.now = std::max(virtualClock.now, to);
      if (virtualClock.now >= progress.waitUntil) progress.waitUntil = -1;
      return;
    }
    if (!progress.typing.empty()) {
      machine::AddKey(machine::KeyOfCharacter(static_cast<uint8_t>(progress.typing.front())));
      progress.typing.erase(0, 1);
      return;
    }
    if (progress.next >= progress.commands.size()) {
      // A command still running is left to end on its own, as a user who stops typing leaves it.
      if (console.AwaitCommand(std::chrono::steady_clock::now() + kLongWait)) return;
      if (console.CommandRuns()) return;
      throw ScriptOver{};
    }
    if (Execute(progress.commands[progress.next++], session)) return;
  }
}

}  // namespace sim
