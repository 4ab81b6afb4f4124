// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/parser/recorded.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace machine::console::parser {

namespace {

enum class Kind : char { Text, AsciiText, Lines, Control, Escape, Sequence, Osc, Dcs };

template <typename Field>
void Put(std::string& bytes, const Field& field) {
  static_assert(std::is_trivially_copyable_v<Field>);
  bytes.append(reinterpret_cast<const char*>(&field), sizeof field);
}

void PutText(std::string& bytes, std::string_view text) {
  Put(bytes, static_cast<uint32_t>(text.size()));
  bytes.append(text);
}

// Reads the recorded bytes back, field by field, in the order they were put.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool More() const { return at_ < bytes_.size(); }

  template <typename Field>
  Field Take() {
    Field field;
    std::memcpy(&field, bytes_.data() + at_, sizeof field);
    at_ += sizeof field;
    return field;
  }

  std::string_view TakeText() {
    const auto size = Take<uint32_t>();
    const std::string_view text = bytes_.substr(at_, size);
    at_ += size;
    return text;
  }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

}  // namespace

void RecordedTokens::Text(std::string_view utf8, bool ascii) {
  Put(bytes_, ascii ? Kind::AsciiText : Kind::Text);
  PutText(bytes_, utf8);
}

void RecordedTokens::Lines(std::string_view text) {
  Put(bytes_, Kind::Lines);
  PutText(bytes_, text);
}

void RecordedTokens::Control(char control) {
  Put(bytes_, Kind::Control);
  Put(bytes_, control);
}

void RecordedTokens::Escape(const EscapeSequence& sequence) {
  Put(bytes_, Kind::Escape);
  Put(bytes_, sequence);
}

void RecordedTokens::Sequence(const ControlSequence& sequence) {
  Put(bytes_, Kind::Sequence);
  Put(bytes_, sequence);
}

void RecordedTokens::String(const ControlString& string) {
  Put(bytes_, string.kind == StringKind::Osc ? Kind::Osc : Kind::Dcs);
  Put(bytes_, string.command);
  PutText(bytes_, string.text);
}

void RecordedTokens::Replay(TokenSink& sink) const {
  Reader reader(bytes_);
  while (reader.More()) {
    switch (const auto kind = reader.Take<Kind>()) {
      case Kind::Text:
      case Kind::AsciiText:
        sink.Text(reader.TakeText(), kind == Kind::AsciiText);
        break;
      case Kind::Lines:
        sink.Lines(reader.TakeText());
        break;
      case Kind::Control:
        sink.Control(reader.Take<char>());
        break;
      case Kind::Escape:
        sink.Escape(reader.Take<EscapeSequence>());
        break;
      case Kind::Sequence:
        sink.Sequence(reader.Take<ControlSequence>());
        break;
      case Kind::Osc:
      case Kind::Dcs: {
        ControlString string;
        string.kind = kind == Kind::Osc ? StringKind::Osc : StringKind::Dcs;
        string.command = reader.Take<ControlSequence>();
        string.text = reader.TakeText();
        sink.String(string);
        break;
      }
    }
  }
}

}  // namespace machine::console::parser
