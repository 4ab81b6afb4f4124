// SPDX-License-Identifier: GPL-2.0-or-later
// What the terminal emulator (libvterm 0.1.4) may be given of the parser's tokens: only
// the controls and sequences of a table of those it is known to take safely, each written
// out again from its parsed fields, so that the library's own parser reads exactly what
// ours did. Whatever is not in the table does nothing in the library, or is done by the
// console itself (corrections.h), and is never written.
#pragma once

#include <string>

#include "console/parser/tokens.h"

namespace machine::console::parser {

bool Taken(char control);
bool Taken(const EscapeSequence& sequence);
bool Taken(const ControlSequence& sequence);
bool Taken(const ControlString& string);

// ESC, the intermediates, the final byte.
void Write(const EscapeSequence& sequence, std::string& out);
// ESC [, the marker, the parameters (an empty one left empty, sub-parameters only in a
// rendition, the one sequence the library reads them in), the intermediates, the final.
void Write(const ControlSequence& sequence, std::string& out);
// The string's introducer, an OSC's text or a DCS's command and text, ST.
void Write(const ControlString& string, std::string& out);

}  // namespace machine::console::parser
