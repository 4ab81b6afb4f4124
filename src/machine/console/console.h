// SPDX-License-Identifier: GPL-2.0-or-later
// The console: where the host's commands run. On a POSIX host (console/*.cpp) a command
// runs on a pseudo-terminal of 80 x 25 whose output a terminal emulator draws into the
// text mode's cells, and while it runs the keyboard is its own (input/router.h); the SDL
// window and the headless runner show the same cells. On Windows (console/win32) it runs
// in Windows's own console, which takes the front from the window meanwhile.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace machine::console {

// The modifier keys held with a key, as bits.
enum Modifier : int { kShift = 1, kAlt = 2, kCtrl = 4 };

// The name of the book whose command runs next (code page 437), for a console of its own
// that shows one: Windows's titles its window with it. The text mode shows none. Windows's
// console is the process's, not a session's, so this needs no session at hand.
void NameNextCommand(std::string_view name);

// The console of a session, as at power-on: idle, its terminal made anew (on Windows, whose
// console is the process's own, nothing). The session owns it (runtime/session.h).
class Console {
 public:
  Console();
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Runs the line (UTF-8) by the host's shell (/bin/sh -c, or cmd.exe) in the current
  // directory on the console and waits for its end. An end other than status 0 is held on
  // the screen with a line naming it until a key. Returns the exit status, 128 plus the
  // signal for a command a signal ended.
  int Run(const std::string& line);

  // A line of the command interpreter's own, in code page 437, on the console.
  void Say(std::string_view line);

  // While a command runs or its failure waits for a key, keys go to the console, not to
  // the keyboard buffer.
  bool TakesKeys() const;
  // A key without text, by the name the keyboard gives it (keys.h: "Enter", "F5", "PgUp",
  // "Ctrl+Left", "Ctrl+C"), with the modifiers held.
  void PressKey(std::string_view name, int modifiers = 0);
  // A character typed with modifiers: Ctrl+C, Alt+X.
  void TypeCharacter(char32_t character, int modifiers = 0);
  // Text typed or pasted, UTF-8.
  void TypeText(std::string_view utf8);

  // While the command asks for mouse reports, the pointer and the buttons in the window
  // are its, in cells; otherwise a click does what it does on the machine's mouse.
  bool TakesMouse() const;
  // The pointer at a point of the screen (pixels), reported as the cell under it, and a
  // button (1 left, 2 middle, 3 right, 4 and 5 the wheel turned up and down) pressed or
  // released, with the modifiers.
  void MoveMouse(int x, int y, int modifiers = 0);
  void PressMouse(int button, bool pressed, int modifiers = 0);
  // Text pasted from the desktop (UTF-8), typed as keys are: bracketed when the command
  // asked for it, its control characters left out but Tab and the line ends, a line end as
  // Enter.
  void Paste(std::string_view utf8);

  // While a command runs, a drag of the left button selects the console's cells, shown
  // reversed, where the command asked for no mouse reports, and with Shift held where it
  // did: the press starts the selection, the pointer's moves draw it on, and the release
  // offers its text as the desktop's primary selection (view.cpp).
  bool Selects(int modifiers) const;
  // The left button pressed or released at a point of the screen (pixels) for a
  // selection, and the pointer moved meanwhile.
  void PressToSelect(int x, int y, bool pressed);
  void DragTo(int x, int y);
  // The left button is down for a selection.
  bool Dragging() const;
  // Ctrl+Shift+C: the selected text to the desktop's clipboard.
  void CopySelection();
  // While a command runs with no mouse reports asked for, the wheel turned up (positive)
  // or down some notches: the lines that scrolled off the screen shown again, or the live
  // screen nearer. Shift+PgUp and Shift+PgDn do it by the page; any other key, and output,
  // show the live screen again.
  void TurnWheel(int notches);

  // True while a command runs, for the headless runner, which waits in real time for it.
  bool CommandRuns() const;
  // Blocks until the running command writes, ends, or the deadline passes; false once it
  // has ended (or when none runs).
  bool AwaitCommand(std::chrono::steady_clock::time_point deadline);

  // What the console holds, which each host's console defines for its own files: on a
  // POSIX host its terminal, what the keyboard is for and the running command
  // (console/state.h).
  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace machine::console
