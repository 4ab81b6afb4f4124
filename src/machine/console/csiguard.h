// SPDX-License-Identifier: GPL-2.0-or-later
// The guard between a command's output and the terminal emulator. Debian 12's libvterm
// 0.1.4 keeps a control sequence's arguments in an array of 16 and does not stop at its
// end: the 17th argument of a CSI (parameters and colon sub-parameters counted alike, as
// in "ESC [ ;;;;;;;;;;;;;;;; m" or a colour line of three 38:2:r:g:b groups) is written
// past it, over the parser's own state, and the process dies or jumps where the bytes
// say. It also multiplies a number's digits up in a signed long without a bound, so 30
// digits overflow it. The guard hands the library every CSI, DCS and OSC whole, at most
// 16 arguments each (the rest dropped, as terminals that cap them drop them) and every
// number clamped; a sequence the grammar does not allow is dropped whole.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace machine::console {

class CsiGuard {
 public:
  // The most arguments a sequence keeps, and the largest number one holds.
  static constexpr size_t kMostArguments = 16;
  static constexpr uint32_t kLargestNumber = 65535;

  // Appends to out what the emulator may take of bytes. A sequence split between two
  // calls is held until its end comes.
  void Feed(std::string_view bytes, std::string& out);

 private:
  enum class State : uint8_t {
    Ground,
    Escape,      // after ESC: its intermediates, then its final byte
    Sequence,    // a CSI, or a DCS's command, up to its final byte
    Discard,     // a malformed CSI or DCS command, dropped up to its final byte
    OscCommand,  // an OSC's number
    String,      // an OSC's or DCS's text, passed on to its end
  };
  struct Argument {
    bool given = false;
    uint32_t value = 0;
    char separator = 0;  // the ';' or ':' after it, none after the last
  };

  void Take(uint8_t byte, std::string& out);
  void InEscape(uint8_t byte, std::string& out);
  void InSequence(uint8_t byte, std::string& out);
  void InDiscard(uint8_t byte, std::string& out);
  void InOscCommand(uint8_t byte, std::string& out);
  void InString(uint8_t byte, std::string& out);
  // A control character inside a sequence: true when it was handled, the sequence
  // abandoned or left waiting.
  bool Control(uint8_t byte, std::string& out);
  void Begin(State state, char introducer);
  void Digit(uint8_t byte);
  void Separator(char separator);
  void Emit(uint8_t final, std::string& out);

  State state_ = State::Ground;
  bool dcs_ = false;      // the sequence is a DCS's command: a string follows
  bool swallow_ = false;  // the string is a dropped DCS's: it is dropped too
  std::string held_;      // the introducer, the escape's intermediates or the leader
  std::vector<Argument> arguments_;
  bool cut_ = false;  // arguments beyond the most are dropped
  std::string intermediates_;
  uint32_t number_ = 0;  // the OSC's number
  bool numberGiven_ = false;
};

}  // namespace machine::console
