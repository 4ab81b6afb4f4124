// SPDX-License-Identifier: GPL-2.0-or-later
// The command interpreter that plays DOS's part after a run of the program ends: typed
// command lines, batch files, drive changes, CD, the program itself and host commands.
#pragma once

#include <string>
#include <string_view>

#include "runtime/program.h"

namespace machine::console {
class Console;
}

namespace machine::command {

// What the interpreter starts, so that a test or a fuzz target can put recorders in
// place of the program and of the host's shell.
struct Hooks {
  // What "TOMERACK" and "TOMERACK.EXE" run.
  ProgramEntry program;
  // Runs a host command line on the session's console and waits for it; returns its exit
  // status.
  int (*host)(console::Console& console, const std::string& line);
};

// Takes the keys in the keyboard buffer up to the carriage return as a typed command
// line. Keys without a carriage return after them are consumed and make no line.
bool TakeCommandLine(std::string& line);

// Runs a typed command line and the batch files it starts, to their end, on the session's
// console. False when the window was closed during a run of the program: the session ends
// at once.
bool Interpret(std::string_view line, const Hooks& hooks, console::Console& console);

// A fresh run of the program in the shown window; false when the window was closed.
bool RunTomeRack(ProgramEntry program);
// Runs the line (code page 437) by the host's shell (/bin/sh -c, or cmd.exe) in the
// current directory on the console, as UTF-8, and waits for it; returns its exit status.
// The window's close while it runs ends it and asks for the session's end (QuitRequested).
int RunHostCommand(console::Console& console, const std::string& line);

// "D:": makes the drive current; a letter of no drive is answered on the console with
// DOS's message for an unknown drive.
void ChangeDrive(console::Console& console, char letter);
// The host directory a DOS path names, found name by name as CD walks it: from the root
// after a leading "\" or "/", else from the current directory; false when one is missing.
bool FindDirectory(std::string_view path, std::string& target);
// The host directory a path names from the root of a drive, found name by name; the
// letter 0 stands for the current drive. False when the drive or a name is missing.
bool FindDirectoryOnDrive(char drive, std::string_view path, std::string& target);
// CD: an empty path shows the current directory in DOS's form, on the console.
void ChangeDirectory(console::Console& console, std::string_view path);

// Names compare as DOS compares them, without regard to case.
bool SameName(std::string_view a, std::string_view b);

enum class Entry { File, Directory };
// The entry of the host directory named as written, or failing that the first in byte
// order whose name matches without regard to case, or failing that the one entry whose
// name code page 437 cannot write and whose close form (CloseText) the name is; false
// when there is none.
bool FindEntry(const std::string& directory, std::string_view name, Entry kind, std::string& found);

// A line of the interpreter's own, such as DOS's messages, on the console and on
// standard output.
void Say(console::Console& console, std::string_view line);

}  // namespace machine::command
