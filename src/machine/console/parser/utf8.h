// SPDX-License-Identifier: GPL-2.0-or-later
// The decoder of a command's output as UTF-8, byte by byte, so that a character cut between
// two reads decodes as it does whole. An ill-formed sequence becomes one U+FFFD for each of
// its maximal parts, as Unicode recommends (the bytes up to the one that cannot follow): the
// same bytes give the same characters however the output is split.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace machine::console::parser {

class Utf8Decoder {
 public:
  static constexpr char32_t kReplacement = 0xFFFD;

  // Takes the next byte; put is called with each character it completes: none, one, or
  // U+FFFD for a broken sequence followed by what the byte starts.
  template <class Put>
  void Take(uint8_t byte, Put&& put) {
    if (needed_ == 0) return Start(byte, put);
    if (byte < lowest_ || byte > highest_) {
      needed_ = 0;
      put(kReplacement);
      return Start(byte, put);
    }
    lowest_ = kFirstFollower;
    highest_ = kLastFollower;
    character_ = character_ << kFollowerBits | (byte & kFollowerMask);
    if (--needed_ == 0) put(character_);
  }
  // The length of the whole well-formed character at bytes[at] other than a C1 control,
  // as the decoder would take it; 0 for anything else (the bytes cut short included).
  static size_t WholeCharacter(std::string_view bytes, size_t at) {
    const Sequence sequence = Read(bytes, at);
    return sequence.broken || sequence.c1 ? 0 : sequence.whole;
  }
  // The length of the broken sequence at bytes[at] that the decoder would make one U+FFFD
  // of: a byte that starts no character, or a first byte and the followers it took before
  // a byte that cannot follow; 0 for anything else (a sequence the bytes cut short
  // included, which the decoder holds for the next bytes).
  static size_t BrokenSequence(std::string_view bytes, size_t at) {
    if (!Starts(static_cast<uint8_t>(bytes[at]))) return 1;
    const Sequence sequence = Read(bytes, at);
    return sequence.broken ? sequence.whole : 0;
  }
  // The byte can start a character; one that cannot is a U+FFFD of its own.
  static bool Starts(uint8_t byte) {
    return byte < kFirstFollower || (byte >= 0xC2 && byte <= 0xF4);
  }

  // Inside a character: its first bytes have come, not its last.
  bool Inside() const { return needed_ != 0; }
  void Reset() { needed_ = 0; }

 private:
  // A sequence from its first byte (above ASCII, one that starts a character) as far as the
  // bytes go: whole when all its bytes are there and fit, else broken at the first that
  // does not fit (whole then counts the bytes before it), or neither when cut short.
  struct Sequence {
    size_t whole = 0;
    bool broken = false;
    bool c1 = false;  // C2 and a follower below A0: a C1 control
  };
  static Sequence Read(std::string_view bytes, size_t at) {
    const auto lead = static_cast<uint8_t>(bytes[at]);
    size_t length = 0;
    uint8_t lowest = kFirstFollower, highest = kLastFollower;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) lowest = 0xA0;
      if (lead == 0xED) highest = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) lowest = 0x90;
      if (lead == 0xF4) highest = 0x8F;
    }
    Sequence sequence;
    if (length == 0) return sequence;
    for (size_t i = 1; i < length; ++i) {
      if (at + i >= bytes.size()) return sequence;
      const auto byte = static_cast<uint8_t>(bytes[at + i]);
      if (byte < lowest || byte > highest) {
        sequence.whole = i;
        sequence.broken = true;
        return sequence;
      }
      lowest = kFirstFollower;
      highest = kLastFollower;
    }
    sequence.whole = length;
    sequence.c1 = lead == 0xC2 && static_cast<uint8_t>(bytes[at + 1]) < kFirstAfterC1;
    return sequence;
  }

  static constexpr uint8_t kFirstFollower = 0x80, kLastFollower = 0xBF;
  // After C2 the followers below A0 make the C1 controls, which the parser reads itself.
  static constexpr uint8_t kFirstAfterC1 = 0xA0;
  static constexpr int kFollowerBits = 6;
  static constexpr uint8_t kFollowerMask = 0x3F;

  // The first byte of a character, with the bounds Unicode's table of well-formed
  // sequences sets its second byte: no overlong form, no surrogate, nothing above U+10FFFF.
  template <class Put>
  void Start(uint8_t byte, Put&& put) {
    lowest_ = kFirstFollower;
    highest_ = kLastFollower;
    if (byte < kFirstFollower) {
      put(byte);
    } else if (byte >= 0xC2 && byte <= 0xDF) {
      Begin(1, byte & 0x1F);
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      Begin(2, byte & 0x0F);
      if (byte == 0xE0) lowest_ = 0xA0;
      if (byte == 0xED) highest_ = 0x9F;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      Begin(3, byte & 0x07);
      if (byte == 0xF0) lowest_ = 0x90;
      if (byte == 0xF4) highest_ = 0x8F;
    } else {
      put(kReplacement);
    }
  }
  void Begin(int needed, char32_t bits) {
    needed_ = needed;
    character_ = bits;
  }

  int needed_ = 0;  // the bytes the character still needs
  char32_t character_ = 0;
  uint8_t lowest_ = kFirstFollower, highest_ = kLastFollower;  // what the next byte may be
};

}  // namespace machine::console::parser
