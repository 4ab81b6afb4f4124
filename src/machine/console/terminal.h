// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal emulator (libvterm) in front of the text mode: bytes in, cells of the
// screen memory out, keys turned into what a terminal sends.
#pragma once

#include <string_view>

namespace machine::console {

// Where the terminal sends what it answers and what is typed: the command's input.
using TerminalInput = void (*)(std::string_view bytes);
void ConnectTerminal(TerminalInput input);

// UTF-8 output with a terminal's control sequences, drawn into the text mode. When
// something else has drawn on the screen since the terminal last did, the text mode
// starts afresh first: cleared, the cursor at the top left.
void Feed(std::string_view bytes);
// The text on the screen that standard output has not had yet, as UTF-8 lines
// (transcript.h).
void WriteShownText();
// The command has asked for mouse reports.
bool MouseReported();
// The terminal's modes as at power-on (no mouse reports, no bracketed paste, the cursor
// keys' normal mode, the whole screen the scrolling region), the screen left as it is: a
// command does not inherit what the one before it turned on.
void ResetModes();
// The cursor is at the start of a line.
bool AtLineStart();
// The terminal's cursor shows on the screen only while a command can type.
void ShowTerminalCursor(bool shown);

// The key of a name (see console.h) as the terminal sends it; false for a name it has none for.
bool SendKey(std::string_view name, int modifiers);
void SendCharacter(char32_t character, int modifiers);
// Bytes as the terminal sends them.
void SendBytes(std::string_view bytes);

}  // namespace machine::console
