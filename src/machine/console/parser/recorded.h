// SPDX-License-Identifier: GPL-2.0-or-later
// Tokens kept to be handed on later, in their order: the command's reader parses its output
// as it comes, and the console hands the tokens to its terminal when it draws, so that the
// parsing runs beside the drawing.
#pragma once

#include <string>

#include "console/parser/tokens.h"

namespace machine::console::parser {

class RecordedTokens final : public TokenSink {
 public:
  bool Empty() const { return bytes_.empty(); }
  // The bytes the tokens take here, about the bytes of output they were read from.
  size_t Size() const { return bytes_.size(); }
  // The tokens of another after these.
  void Append(const RecordedTokens& later) { bytes_.append(later.bytes_); }
  // Hands each token on to sink, as the parser handed it here.
  void Replay(TokenSink& sink) const;

  void Text(std::string_view utf8, bool ascii) override;
  void Lines(std::string_view text) override;
  void Control(char control) override;
  void Escape(const EscapeSequence& sequence) override;
  void Sequence(const ControlSequence& sequence) override;
  void String(const ControlString& string) override;

 private:
  // Each token is its kind's byte, then its fields as they lie in memory, then its text
  // (after its size) where it has one.
  std::string bytes_;
};

}  // namespace machine::console::parser
