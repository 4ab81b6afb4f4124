// SPDX-License-Identifier: GPL-2.0-or-later
// What the parser reads a command's output into: printable text, controls, escape and
// control sequences with their parameters parsed, and control strings. Every field is
// bounded: a token is never larger than these limits, whatever the bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace machine::console::parser {

// The most parameters a sequence keeps (sub-parameters counted alike; the rest are
// dropped, as terminals that cap them drop them), and the largest number one holds.
inline constexpr size_t kMostParameters = 16;
inline constexpr uint16_t kLargestNumber = 65535;
// The most intermediate bytes a sequence keeps; one with more is no sequence of any
// terminal's and is dropped.
inline constexpr size_t kMostIntermediates = 2;
// The most bytes of a control string's text kept; the rest is read and dropped.
inline constexpr size_t kLongestString = 1024;

struct Parameter {
  uint16_t value = 0;
  bool given = false;   // digits were given; an empty parameter takes its default
  bool joined = false;  // a sub-parameter: a colon comes before it, not a semicolon
};

struct Intermediates {
  std::array<char, kMostIntermediates> bytes{};
  uint8_t count = 0;

  bool Empty() const { return count == 0; }
  bool Is(char only) const { return count == 1 && bytes[0] == only; }
  std::string_view View() const { return {bytes.data(), count}; }
};

// ESC, its intermediates (0x20-0x2F) and its final byte (0x30-0x7E).
struct EscapeSequence {
  Intermediates intermediates;
  char final = 0;
};

// A CSI, or a DCS's command: a private marker (< = > ?) or none, the parameters, the
// intermediates, the final byte (0x40-0x7E).
struct ControlSequence {
  char leader = 0;
  std::array<Parameter, kMostParameters> parameters{};
  uint8_t count = 0;
  Intermediates intermediates;
  char final = 0;

  // The parameter at i, its default where it is empty or missing.
  uint16_t Or(size_t i, uint16_t fallback) const {
    return i < count && parameters[i].given ? parameters[i].value : fallback;
  }
  bool Plain() const { return leader == 0 && intermediates.Empty(); }
};

enum class StringKind : uint8_t { Osc, Dcs };

// An OSC's or DCS's text up to its end (ST, or BEL for an OSC), as UTF-8 without controls,
// at most kLongestString bytes of it; a DCS's command before it.
struct ControlString {
  StringKind kind = StringKind::Osc;
  ControlSequence command;
  std::string_view text;
};

// Where the parser's tokens go, in the order of the output.
class TokenSink {
 public:
  virtual ~TokenSink() = default;
  // Printable characters (no control, C0 or C1) as UTF-8; ascii says they are all ASCII.
  virtual void Text(std::string_view utf8, bool ascii) = 0;
  // Printable ASCII with carriage returns and line feeds among it, as a plain stream's
  // ground state reads it: the text and the two controls it stands for, in one token.
  virtual void Lines(std::string_view text) = 0;
  // A C0 control outside the sequences (CAN and SUB, which only abandon one, included).
  virtual void Control(char control) = 0;
  virtual void Escape(const EscapeSequence& sequence) = 0;
  virtual void Sequence(const ControlSequence& sequence) = 0;
  virtual void String(const ControlString& string) = 0;
};

}  // namespace machine::console::parser
