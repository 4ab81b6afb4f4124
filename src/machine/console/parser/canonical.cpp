// SPDX-License-Identifier: GPL-2.0-or-later
// The table is libvterm 0.1.4's own list of what its state acts on (state.c: on_control,
// on_escape, on_csi, on_osc, on_dcs), less the repeat (REP), which spins forever before
// any character was printed and which the console carries out itself.
#include "console/parser/canonical.h"

#include <string_view>

namespace machine::console::parser {

namespace {

// BEL, BS, HT, LF, VT, FF, CR, SO, SI: the C0 controls from BEL to SI.
constexpr char kFirstControl = '\x07', kLastControl = '\x0f';

struct Escapes {
  char intermediate;  // 0 for none
  std::string_view finals;
};
// ESC 7 8 = > < c and the locking shifts; the 8-bit controls in 7 bits (IND, NEL, HTS,
// RI, SS2, SS3); S7C1T and S8C1T; the line sizes and the alignment test; the character
// sets the library has (DEC's line drawing, British, ASCII) into G0 to G3.
constexpr Escapes kEscapes[] = {
    {0, "78=><cno~}|DEHMNO"},
    {' ', "FG"},
    {'#', "34568"},
    {'(', "0AB"},
    {')', "0AB"},
    {'*', "0AB"},
    {'+', "0AB"},
};

struct Sequences {
  char leader;
  char intermediate;
  std::string_view finals;
};
constexpr Sequences kSequences[] = {
    {0, 0, "@ABCDEFGHIJKLMPSTXZ`acdefghjklmnrs"},
    {'?', 0, "hlJKn"},
    {'>', 0, "c"},
    {0, '!', "p"},
    {'?', '$', "p"},
    {0, ' ', "q"},
    {0, '"', "q"},
    {0, '\'', "}~"},
};

constexpr char kRendition = 'm';
constexpr std::string_view kCsi = "\x1b[", kOsc = "\x1b]", kDcs = "\x1bP", kStringEnd = "\x1b\\";
// The OSCs the library takes: the icon's name and the window's title.
constexpr uint16_t kLastTitle = 2;
// The one DCS it takes: a request for a setting's state (DECRQSS), of a few bytes.
constexpr size_t kLongestRequest = 2;

bool Has(std::string_view finals, char final) {
  return finals.find(final) != std::string_view::npos;
}

bool Printable(std::string_view text) {
  for (const char c : text) {
    if (c < ' ' || c > '~') return false;
  }
  return true;
}

}  // namespace

bool Taken(char control) {
  return control >= kFirstControl && control <= kLastControl;
}

bool Taken(const EscapeSequence& sequence) {
  const Intermediates& in = sequence.intermediates;
  if (in.count > 1) return false;
  for (const Escapes& row : kEscapes) {
    if ((row.intermediate == 0 ? in.Empty() : in.Is(row.intermediate)) &&
        Has(row.finals, sequence.final)) {
      return true;
    }
  }
  return false;
}

bool Taken(const ControlSequence& sequence) {
  const Intermediates& in = sequence.intermediates;
  if (in.count > 1) return false;
  for (const Sequences& row : kSequences) {
    if (row.leader == sequence.leader &&
        (row.intermediate == 0 ? in.Empty() : in.Is(row.intermediate)) &&
        Has(row.finals, sequence.final)) {
      return true;
    }
  }
  return false;
}

bool Taken(const ControlString& string) {
  if (string.kind == StringKind::Dcs) {
    const ControlSequence& command = string.command;
    return command.count == 0 && command.leader == 0 && command.intermediates.Is('$') &&
           command.final == 'q' && string.text.size() <= kLongestRequest && Printable(string.text);
  }
  // The OSC's number, then ';'.
  const size_t semicolon = string.text.find(';');
  if (semicolon != 1) return false;
  return string.text[0] >= '0' && string.text[0] <= '0' + kLastTitle;
}

void Write(const EscapeSequence& sequence, std::string& out) {
  out.push_back('\x1b');
  out.append(sequence.intermediates.View());
  out.push_back(sequence.final);
}

void Write(const ControlSequence& sequence, std::string& out) {
  out.append(kCsi);
  if (sequence.leader != 0) out.push_back(sequence.leader);
  const bool subParameters = sequence.final == kRendition;
  for (size_t i = 0; i < sequence.count; ++i) {
    const Parameter& p = sequence.parameters[i];
    if (p.joined && !subParameters) continue;
    if (i > 0) out.push_back(p.joined ? ':' : ';');
    if (p.given) out.append(std::to_string(p.value));
  }
  out.append(sequence.intermediates.View());
  out.push_back(sequence.final);
}

void Write(const ControlString& string, std::string& out) {
  if (string.kind == StringKind::Osc) {
    out.append(kOsc);
  } else {
    out.append(kDcs);
    out.append(string.command.intermediates.View());
    out.push_back(string.command.final);
  }
  out.append(string.text);
  out.append(kStringEnd);
}

}  // namespace machine::console::parser
