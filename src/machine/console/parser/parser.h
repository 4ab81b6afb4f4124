// SPDX-License-Identifier: GPL-2.0-or-later
// The one reader of a command's output: the VT500-series state machine (ground, escape,
// escape intermediate, CSI entry, parameter, intermediate and ignore, DCS entry to
// passthrough, OSC string, SOS/PM/APC string) over the characters the UTF-8 decoder
// gives, as xterm, tmux and foot read a terminal's bytes. C0 controls act inside
// sequences too, CAN and SUB abandon one, ESC and the C1 controls (U+0080-U+009F, the
// 7-bit escape's 8-bit form) start one anywhere. It keeps nothing unbounded: a sequence
// split between reads is held in fixed fields until its end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/parser/tokens.h"
#include "console/parser/utf8.h"

namespace machine::console::parser {

class Parser {
 public:
  // Reads bytes, handing each token to sink as it ends; text runs are handed on at the
  // next token or the end of the bytes.
  void Feed(std::string_view bytes, TokenSink& sink);

 private:
  enum class State : uint8_t {
    Ground,
    Escape,
    EscapeIntermediate,
    CsiEntry,
    CsiParameter,
    CsiIntermediate,
    CsiIgnore,
    DcsEntry,
    DcsParameter,
    DcsIntermediate,
    DcsIgnore,
    DcsPassthrough,
    OscString,
    IgnoredString,  // SOS, PM, APC: read to their end, never acted on
  };

  size_t InGroundText(std::string_view bytes, size_t at);
  void Take(char32_t c);
  // What every state does with a character before its own table: true when it was taken.
  bool Anywhere(char32_t c);
  void InGround(char32_t c);
  void InEscape(char32_t c);
  void InSequence(char32_t c);
  void InString(char32_t c);
  void Collect(char c);
  void TakeParameter(char c);
  void Begin(State state);
  void EndString();
  void FlushText();
  void NotAscii();

  TokenSink* sink_ = nullptr;
  Utf8Decoder decoder_;
  State state_ = State::Ground;
  bool ascii_ = true;  // the text held is all ASCII
  // The text held has carriage returns or line feeds among it (and is all ASCII).
  bool lineEnds_ = false;
  std::string text_;  // printable characters not handed on yet
  EscapeSequence escape_;
  ControlSequence sequence_;
  bool cut_ = false;  // parameters beyond the most are dropped
  std::string string_;
};

}  // namespace machine::console::parser
