// SPDX-License-Identifier: GPL-2.0-or-later
// The state machine's transitions follow Paul Williams's table of the DEC parser, with
// xterm's readings where it differs: BEL ends an OSC, and a character that is no part of
// any sequence (DEL aside) abandons the sequence it comes in and is printed.
#include "console/parser/parser.h"

#include <algorithm>

#include "video/codepage.h"

namespace machine::console::parser {

namespace {

constexpr char32_t kBell = 0x07;
constexpr uint8_t kLineFeed = '\n', kReturn = '\r';
constexpr char32_t kCancel = 0x18, kSubstitute = 0x1A;
constexpr char32_t kEscape = 0x1B;
constexpr char32_t kFirstPrintable = 0x20;
constexpr char32_t kDelete = 0x7F;
constexpr char32_t kFirstC1 = 0x80, kLastC1 = 0x9F;
// A C1 control is ESC and the character this much below it.
constexpr char32_t kC1Offset = 0x40;
// The classes of a sequence's characters.
constexpr char32_t kFirstIntermediate = 0x20, kLastIntermediate = 0x2F;
constexpr char32_t kFirstLeader = 0x3C, kLastLeader = 0x3F;  // private markers: < = > ?
constexpr char32_t kFirstFinal = 0x40, kLastFinal = 0x7E;
constexpr char32_t kFirstEscapeFinal = 0x30;
// The escapes' finals that start a sequence or a string.
constexpr char32_t kCsi = '[', kDcs = 'P', kOsc = ']', kSos = 'X', kPm = '^', kApc = '_';
constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

bool Between(char32_t c, char32_t first, char32_t last) {
  return c >= first && c <= last;
}

bool IsDigit(char32_t c) {
  return Between(c, '0', '9');
}

}  // namespace

void Parser::Feed(std::string_view bytes, TokenSink& sink) {
  sink_ = &sink;
  const auto take = [this](char32_t c) { Take(c); };
  for (size_t at = 0; at < bytes.size();) {
    if (state_ == State::Ground && !decoder_.Inside()) {
      at = InGroundText(bytes, at);
      if (at == bytes.size()) break;
    }
    decoder_.Take(static_cast<uint8_t>(bytes[at++]), take);
  }
  FlushText();
}

// The ground state's common bytes without the decoder: printable ASCII and whole
// well-formed characters are text as they are (their UTF-8 is what the decoder's would be
// written as again), a broken sequence one U+FFFD as the decoder makes it (the byte that
// broke it read again), and a control that starts nothing acts at once. Where the bytes
// stop on anything else the decoder and the state machine go on.
size_t Parser::InGroundText(std::string_view bytes, size_t at) {
  while (at < bytes.size()) {
    const auto byte = static_cast<uint8_t>(bytes[at]);
    if (Between(byte, kFirstPrintable, kDelete - 1)) {
      const size_t start = at;
      while (at < bytes.size() &&
             Between(static_cast<uint8_t>(bytes[at]), kFirstPrintable, kDelete - 1)) {
        ++at;
      }
      text_.append(bytes.substr(start, at - start));
    } else if ((byte == kReturn || byte == kLineFeed) && ascii_) {
      text_.push_back(static_cast<char>(byte));
      lineEnds_ = true;
      ++at;
    } else if (byte < kFirstPrintable) {
      if (byte == kEscape || byte == kCancel || byte == kSubstitute) return at;
      FlushText();
      sink_->Control(static_cast<char>(byte));
      ++at;
    } else if (const size_t length = Utf8Decoder::WholeCharacter(bytes, at); length > 0) {
      NotAscii();
      text_.append(bytes.substr(at, length));
      at += length;
    } else if (const size_t broken = Utf8Decoder::BrokenSequence(bytes, at); broken > 0) {
      NotAscii();
      text_.append(kReplacementUtf8);
      at += broken;
    } else {
      return at;
    }
  }
  return at;
}

void Parser::FlushText() {
  if (text_.empty()) return;
  if (lineEnds_) {
    sink_->Lines(text_);
  } else {
    sink_->Text(text_, ascii_);
  }
  text_.clear();
  ascii_ = true;
  lineEnds_ = false;
}

// Text that is not ASCII is handed on apart from the line ends before it.
void Parser::NotAscii() {
  if (lineEnds_) FlushText();
  ascii_ = false;
}

void Parser::Take(char32_t c) {
  if (Anywhere(c)) return;
  switch (state_) {
    case State::Ground:
      return InGround(c);
    case State::Escape:
    case State::EscapeIntermediate:
      return InEscape(c);
    case State::CsiEntry:
    case State::CsiParameter:
    case State::CsiIntermediate:
    case State::CsiIgnore:
    case State::DcsEntry:
    case State::DcsParameter:
    case State::DcsIntermediate:
    case State::DcsIgnore:
      return InSequence(c);
    case State::DcsPassthrough:
    case State::OscString:
    case State::IgnoredString:
      return InString(c);
  }
}

bool Parser::Anywhere(char32_t c) {
  if (c == kCancel || c == kSubstitute) {
    FlushText();
    state_ = State::Ground;
    sink_->Control(static_cast<char>(c));
    return true;
  }
  if (c == kEscape || Between(c, kFirstC1, kLastC1)) {
    if (state_ == State::DcsPassthrough || state_ == State::OscString) EndString();
    FlushText();
    Begin(State::Escape);
    if (c != kEscape) InEscape(c - kC1Offset);
    return true;
  }
  return false;
}

void Parser::Begin(State state) {
  state_ = state;
  escape_ = {};
  sequence_ = {};
  cut_ = false;
  string_.clear();
}

void Parser::InGround(char32_t c) {
  if (c < kFirstPrintable) {
    FlushText();
    sink_->Control(static_cast<char>(c));
  } else if (c != kDelete) {
    if (c >= kFirstC1) NotAscii();
    AppendUtf8(text_, c);
  }
}

void Parser::InEscape(char32_t c) {
  if (c < kFirstPrintable) {
    sink_->Control(static_cast<char>(c));
  } else if (c == kDelete) {
  } else if (Between(c, kFirstIntermediate, kLastIntermediate)) {
    Collect(static_cast<char>(c));
    if (state_ == State::Escape) state_ = State::EscapeIntermediate;
  } else if (state_ == State::Escape && (c == kCsi || c == kDcs || c == kOsc)) {
    Begin(c == kCsi ? State::CsiEntry : c == kDcs ? State::DcsEntry : State::OscString);
  } else if (state_ == State::Escape && (c == kSos || c == kPm || c == kApc)) {
    Begin(State::IgnoredString);
  } else if (Between(c, kFirstEscapeFinal, kLastFinal)) {
    escape_.final = static_cast<char>(c);
    state_ = State::Ground;
    sink_->Escape(escape_);
  } else {
    state_ = State::Ground;
    InGround(c);
  }
}

// Intermediates beyond the most make the sequence one of no terminal's.
void Parser::Collect(char c) {
  Intermediates& into = state_ == State::Escape || state_ == State::EscapeIntermediate
                            ? escape_.intermediates
                            : sequence_.intermediates;
  if (into.count < kMostIntermediates) {
    into.bytes[into.count++] = c;
  } else {
    cut_ = true;
  }
}

void Parser::TakeParameter(char c) {
  ControlSequence& s = sequence_;
  if (s.count == 0) s.count = 1;
  if (cut_) return;
  if (IsDigit(c)) {
    Parameter& p = s.parameters[s.count - 1];
    p.given = true;
    p.value = static_cast<uint16_t>(std::min<uint32_t>(p.value * 10u + (c - '0'), kLargestNumber));
  } else if (s.count == kMostParameters) {
    cut_ = true;
  } else {
    s.parameters[s.count++].joined = c == ':';
  }
}

void Parser::InSequence(char32_t c) {
  const bool dcs = state_ >= State::DcsEntry;
  if (c < kFirstPrintable) {
    // Controls act inside a CSI; a DCS's command ignores them.
    if (!dcs) sink_->Control(static_cast<char>(c));
    return;
  }
  if (c == kDelete) return;
  const State entry = dcs ? State::DcsEntry : State::CsiEntry;
  const State parameter = dcs ? State::DcsParameter : State::CsiParameter;
  const State intermediate = dcs ? State::DcsIntermediate : State::CsiIntermediate;
  const State ignore = dcs ? State::DcsIgnore : State::CsiIgnore;
  if (c > kLastFinal) {
    // No part of a sequence: it is abandoned, the character printed.
    state_ = State::Ground;
    InGround(c);
  } else if (state_ == ignore) {
    if (Between(c, kFirstFinal, kLastFinal)) state_ = dcs ? State::IgnoredString : State::Ground;
  } else if (Between(c, kFirstIntermediate, kLastIntermediate)) {
    Collect(static_cast<char>(c));
    state_ = cut_ ? ignore : intermediate;
  } else if (Between(c, '0', kLastLeader)) {
    if (state_ == intermediate) {
      state_ = ignore;
    } else if (Between(c, kFirstLeader, kLastLeader)) {
      state_ = state_ == entry ? parameter : ignore;
      sequence_.leader = static_cast<char>(c);
    } else {
      state_ = parameter;
      TakeParameter(static_cast<char>(c));
    }
  } else {
    sequence_.final = static_cast<char>(c);
    if (dcs) {
      state_ = State::DcsPassthrough;
    } else {
      state_ = State::Ground;
      sink_->Sequence(sequence_);
    }
  }
}

// A string's text is kept to its bound, whole characters only; its controls are dropped.
void Parser::InString(char32_t c) {
  if (state_ == State::OscString && c == kBell) {
    EndString();
    state_ = State::Ground;
    return;
  }
  if (c < kFirstPrintable || c == kDelete || state_ == State::IgnoredString) return;
  std::array<char, kLongestUtf8> bytes{};
  const size_t length = PutUtf8(c, bytes.data());
  if (string_.size() + length <= kLongestString) string_.append(bytes.data(), length);
}

void Parser::EndString() {
  FlushText();
  ControlString string;
  string.kind = state_ == State::OscString ? StringKind::Osc : StringKind::Dcs;
  string.command = sequence_;
  string.text = string_;
  sink_->String(string);
}

}  // namespace machine::console::parser
