// SPDX-License-Identifier: GPL-2.0-or-later
// The guard follows ECMA-48's grammar for ESC, CSI, DCS and OSC with 7-bit introducers
// only: the emulator runs in UTF-8, where it takes no 8-bit C1 controls. Whatever it
// holds is handed on in one piece at the sequence's end, so the library's parser is never
// left inside a sequence the guard has not seen whole; controls inside a sequence are
// handed on at once, as the library would act on them there. A string ends, as far as the
// guard is concerned, at any control character: where the library reads on, the guard only
// looks at more than it needs to.
#include "console/csiguard.h"

#include <algorithm>

namespace machine::console {

namespace {

constexpr uint8_t kEscape = 0x1B;
// Cancel and substitute abandon a sequence.
constexpr uint8_t kCancel = 0x18;
constexpr uint8_t kSubstitute = 0x1A;
constexpr uint8_t kDelete = 0x7F;
constexpr uint8_t kFirstPrintable = 0x20;
// ECMA-48's byte classes of a control sequence.
constexpr uint8_t kFirstIntermediate = 0x20, kLastIntermediate = 0x2F;
constexpr uint8_t kFirstLeader = 0x3C, kLastLeader = 0x3F;  // private markers: < = > ?
constexpr uint8_t kFirstFinal = 0x40, kLastFinal = 0x7E;
// An escape's own final bytes begin lower: ESC 7, ESC =.
constexpr uint8_t kFirstEscapeFinal = 0x30;
// More markers or intermediates than any terminal's sequence has mark it as garbage.
constexpr size_t kMostLeader = 4;
constexpr size_t kMostIntermediates = 4;

bool Between(uint8_t byte, uint8_t first, uint8_t last) {
  return byte >= first && byte <= last;
}

bool IsDigit(uint8_t byte) {
  return Between(byte, '0', '9');
}

uint32_t Clamped(uint32_t value, uint8_t digit) {
  return std::min<uint32_t>(value * 10 + (digit - '0'), CsiGuard::kLargestNumber);
}

}  // namespace

void CsiGuard::Feed(std::string_view bytes, std::string& out) {
  for (size_t at = 0; at < bytes.size();) {
    // Text outside a sequence goes on in one piece, up to the next Escape.
    if (state_ == State::Ground) {
      const size_t end = std::min(bytes.find(static_cast<char>(kEscape), at), bytes.size());
      out.append(bytes.substr(at, end - at));
      at = end;
      if (at == bytes.size()) break;
    }
    Take(static_cast<uint8_t>(bytes[at++]), out);
  }
}

void CsiGuard::Take(uint8_t byte, std::string& out) {
  switch (state_) {
    case State::Ground:
      if (byte == kEscape) {
        Begin(State::Escape, 0);
      } else {
        out += static_cast<char>(byte);
      }
      return;
    case State::Escape:
      return InEscape(byte, out);
    case State::Sequence:
      return InSequence(byte, out);
    case State::Discard:
      return InDiscard(byte, out);
    case State::OscCommand:
      return InOscCommand(byte, out);
    case State::String:
      return InString(byte, out);
  }
}

void CsiGuard::Begin(State state, char introducer) {
  state_ = state;
  held_ = static_cast<char>(kEscape);
  if (introducer != 0) held_ += introducer;
  dcs_ = introducer == 'P';
  swallow_ = false;
  arguments_.clear();
  cut_ = false;
  intermediates_.clear();
  number_ = 0;
  numberGiven_ = false;
}

bool CsiGuard::Control(uint8_t byte, std::string& out) {
  if (byte >= kFirstPrintable) return false;
  if (byte == kEscape) {
    Begin(State::Escape, 0);
  } else if (byte == kCancel || byte == kSubstitute) {
    state_ = State::Ground;
    out += static_cast<char>(byte);
  } else {
    out += static_cast<char>(byte);
  }
  return true;
}

void CsiGuard::InEscape(uint8_t byte, std::string& out) {
  if (Control(byte, out) || byte == kDelete) return;
  const bool bare = held_.size() == 1;
  if (bare && (byte == '[' || byte == 'P')) {
    Begin(State::Sequence, static_cast<char>(byte));
  } else if (bare && byte == ']') {
    Begin(State::OscCommand, ']');
  } else if (Between(byte, kFirstIntermediate, kLastIntermediate)) {
    held_ += static_cast<char>(byte);
    if (held_.size() > 1 + kMostIntermediates) state_ = State::Ground;
  } else if (Between(byte, kFirstEscapeFinal, kLastFinal)) {
    out.append(held_).append(1, static_cast<char>(byte));
    state_ = State::Ground;
  } else {
    // Not an escape at all: the byte is text again.
    state_ = State::Ground;
    Take(byte, out);
  }
}

void CsiGuard::InSequence(uint8_t byte, std::string& out) {
  if (Control(byte, out) || byte == kDelete) return;
  const bool parameter = Between(byte, '0', kLastLeader);
  if (parameter && !intermediates_.empty()) {
    state_ = State::Discard;
  } else if (Between(byte, kFirstLeader, kLastLeader)) {
    const bool leading = arguments_.empty() && held_.size() < 2 + kMostLeader;
    if (leading) {
      held_ += static_cast<char>(byte);
    } else {
      state_ = State::Discard;
    }
  } else if (IsDigit(byte)) {
    Digit(byte);
  } else if (byte == ';' || byte == ':') {
    Separator(static_cast<char>(byte));
  } else if (Between(byte, kFirstIntermediate, kLastIntermediate)) {
    intermediates_ += static_cast<char>(byte);
    if (intermediates_.size() > kMostIntermediates) state_ = State::Discard;
  } else if (Between(byte, kFirstFinal, kLastFinal)) {
    Emit(byte, out);
  } else {
    state_ = State::Discard;
  }
}

void CsiGuard::Digit(uint8_t byte) {
  if (arguments_.empty()) arguments_.emplace_back();
  if (cut_) return;
  Argument& argument = arguments_.back();
  argument.given = true;
  argument.value = Clamped(argument.value, byte);
}

void CsiGuard::Separator(char separator) {
  if (arguments_.empty()) arguments_.emplace_back();
  if (cut_) return;
  if (arguments_.size() == kMostArguments) {
    cut_ = true;
    return;
  }
  arguments_.back().separator = separator;
  arguments_.emplace_back();
}

void CsiGuard::Emit(uint8_t final, std::string& out) {
  out += held_;
  for (size_t i = 0; i < arguments_.size(); ++i) {
    const Argument& argument = arguments_[i];
    if (argument.given) out += std::to_string(argument.value);
    if (i + 1 < arguments_.size()) out += argument.separator;
  }
  out.append(intermediates_).append(1, static_cast<char>(final));
  state_ = dcs_ ? State::String : State::Ground;
}

void CsiGuard::InDiscard(uint8_t byte, std::string& out) {
  if (Control(byte, out) || !Between(byte, kFirstFinal, kLastFinal)) return;
  state_ = dcs_ ? State::String : State::Ground;
  swallow_ = dcs_;
}

void CsiGuard::InOscCommand(uint8_t byte, std::string& out) {
  if (IsDigit(byte)) {
    numberGiven_ = true;
    number_ = Clamped(number_, byte);
    return;
  }
  out += held_;
  if (numberGiven_) out += std::to_string(number_);
  state_ = State::String;
  InString(byte, out);
}

void CsiGuard::InString(uint8_t byte, std::string& out) {
  if (byte == kEscape) {
    Begin(State::Escape, 0);
    return;
  }
  if (byte < kFirstPrintable) {
    state_ = State::Ground;
    out += static_cast<char>(byte);
  } else if (!swallow_) {
    out += static_cast<char>(byte);
  }
}

}  // namespace machine::console
