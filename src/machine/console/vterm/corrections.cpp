// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/vterm/corrections.h"

#include <algorithm>
#include <string>
#include <utility>

#include "console/parser/canonical.h"
#include "console/vterm/title.h"
#include "video/screen.h"

namespace machine::console {

namespace {

using parser::ControlSequence;
using parser::Parameter;

constexpr char kEscape = '\x1B';
constexpr char kShiftOut = '\x0E';  // G1 into GL
constexpr char kShiftIn = '\x0F';   // G0 into GL
constexpr char kReturn = '\r', kLineFeed = '\n';

constexpr std::string_view kClearAndHome = "\x1b[r\x1b[2J\x1b[H";
constexpr int kFontBase = 10;
// SGR's colour parameters and how many fields follow their 5 (indexed) or 2 (RGB).
constexpr int kInk = 38, kPaper = 48, kUnderlineColour = 58;
constexpr int kIndexed = 5, kRgb = 2;
// A repeat beyond a screenful of characters shows nothing more than a screenful does but
// the lines it scrolls off; a few bytes are not to become billions of characters.
constexpr uint16_t kMostRepeated = kTextModeRows * kTextColumns;
constexpr char kRepeat = 'b', kRendition = 'm', kRegion = 'r', kSet = 'h', kReset = 'l';
constexpr uint16_t kColumnsMode = 3;
constexpr uint16_t kX10Mouse = 9, kNormalMouse = 1000;
constexpr uint16_t kUtf8Mouse = 1005, kSgrMouse = 1006, kUrxvtMouse = 1015;

constexpr char kAscii = 'B';
constexpr int kUnknownShift = -1;
// The locking shifts of G2 and G3 into GL or GR (LS2, LS3, LS1R, LS2R, LS3R).
constexpr std::string_view kLockingShifts = "no~}|";
constexpr std::string_view kDesignators = "()*+";
// SS2 and SS3: G2 or G3 for the next character alone.
constexpr char kSingleShift2 = 'N', kSingleShift3 = 'O';
constexpr size_t kG2 = 2, kG3 = 3;
constexpr uint8_t kAsciiBits = 0x7F;
constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

// The length of the character whose well-formed UTF-8 starts with lead, above ASCII.
size_t Utf8Length(uint8_t lead) {
  return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
}

bool OfOurs(int p) {
  return p == 2 || p == 8 || p == 22 || p == 28 || (p >= kFontBase && p < kFontBase + 10);
}

// The parameter after a field's last sub-parameter.
size_t FieldEnd(const ControlSequence& s, size_t i) {
  size_t end = i + 1;
  while (end < s.count && s.parameters[end].joined) ++end;
  return end;
}

// A scrolling region xterm takes: its top above its bottom.
bool ValidRegion(const ControlSequence& s) {
  const int top = std::max<int>(s.Or(0, 1), 1);
  int bottom = s.Or(1, 0);
  if (bottom <= 0 || bottom > kTextModeRows) bottom = kTextModeRows;
  return top < bottom;
}

bool SwitchesColumns(const ControlSequence& s) {
  if (s.leader != '?' || (s.final != kSet && s.final != kReset)) return false;
  for (size_t i = 0; i < s.count; ++i) {
    if (!s.parameters[i].joined && s.parameters[i].given && s.parameters[i].value == kColumnsMode) {
      return true;
    }
  }
  return false;
}

// The last character of UTF-8 text.
std::string_view LastCharacter(std::string_view utf8) {
  size_t start = utf8.size() - 1;
  while (start > 0 && (static_cast<uint8_t>(utf8[start]) & 0xC0) == 0x80) --start;
  return utf8.substr(start);
}

}  // namespace

void Corrections::Read(std::string_view bytes) {
  StartPiece();
  parser_.Feed(bytes, *this);
  EndPiece();
}

void Corrections::Read(const parser::RecordedTokens& tokens) {
  StartPiece();
  tokens.Replay(*this);
  EndPiece();
}

void Corrections::StartPiece() {
  out_.clear();
  lines_.clear();
  candidate_ = {};
  standInFrom_ = std::string::npos;
}

void Corrections::EndPiece() {
  standInFrom_ = std::min(standInFrom_, out_.size());
}

void Corrections::Reset() {
  stream_ = {};
}

char Corrections::InGl() const {
  return stream_.shifted == kUnknownShift ? 0 : stream_.sets[static_cast<size_t>(stream_.shifted)];
}

// Printable text. A character after a single shift is read by the set shifted in: a set of
// 94 characters reads the first byte of one that is not ASCII as the ASCII character below
// it, and the emulator's UTF-8 decoder then makes U+FFFD of each byte after it. The
// emulator is given that, so that its decoder is never given a broken character (the
// stand-in's swap back holds for every U+FFFD it shows). The text that takes the shift is
// on no plain line: the emulator is surely given it.
void Corrections::Write(std::string_view utf8, bool ascii) {
  if (!ascii) standInFrom_ = std::min(standInFrom_, out_.size());
  if (stream_.singleShift != 0) {
    NotPlain();
    const bool byTable = stream_.designated[stream_.singleShift];
    stream_.singleShift = 0;
    const auto lead = static_cast<uint8_t>(utf8[0]);
    if (byTable && lead > kAsciiBits) {
      const size_t length = Utf8Length(lead);
      out_.push_back(static_cast<char>(lead & kAsciiBits));
      for (size_t i = 1; i < length; ++i) out_.append(kReplacementUtf8);
      utf8.remove_prefix(length);
    }
  }
  out_.append(utf8);
}

void Corrections::Text(std::string_view utf8, bool ascii) {
  Write(utf8, ascii);
  const std::string_view last = ascii ? utf8.substr(utf8.size() - 1) : LastCharacter(utf8);
  last.copy(stream_.lastPrinted.data(), last.size());
  stream_.lastLength = static_cast<uint8_t>(last.size());
  if (!ascii || InGl() != kAscii || candidate_.returned) NotPlain();
  candidate_.printed += static_cast<uint32_t>(utf8.size());
}

// The run's bytes go on at once; each line of it is noted as Text and Control would.
void Corrections::Lines(std::string_view text) {
  const size_t start = out_.size();
  out_.append(text);
  const bool plainText = InGl() == kAscii;
  size_t lastPrinted = std::string_view::npos;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == kLineFeed) {
      LineFeed(static_cast<uint32_t>(start + ++i));
      continue;
    }
    if (c == kReturn) {
      Return();
      ++i;
      continue;
    }
    const size_t from = i;
    while (i < text.size() && text[i] != kReturn && text[i] != kLineFeed) ++i;
    if (!plainText || candidate_.returned) NotPlain();
    // ASCII takes a pending single shift alike whatever the set.
    if (stream_.singleShift != 0) {
      NotPlain();
      stream_.singleShift = 0;
    }
    candidate_.printed += static_cast<uint32_t>(i - from);
    lastPrinted = i - 1;
  }
  if (lastPrinted != std::string_view::npos) {
    stream_.lastPrinted[0] = text[lastPrinted];
    stream_.lastLength = 1;
  }
}

void Corrections::Return() {
  if (candidate_.returned) NotPlain();
  candidate_.returned = true;
}

void Corrections::Control(char control) {
  if (control == kLineFeed) {
    out_.push_back(control);
    return LineFeed(static_cast<uint32_t>(out_.size()));
  }
  if (control == kReturn) {
    Return();
    out_.push_back(control);
    return;
  }
  if (!parser::Taken(control)) return;
  if (control == kShiftOut) stream_.shifted = 1;
  if (control == kShiftIn) stream_.shifted = 0;
  out_.push_back(control);
  NotPlain();
}

// A line feed written before `at`: a plain line ends there, and the next starts.
void Corrections::LineFeed(uint32_t at) {
  Candidate& c = candidate_;
  if (c.open && c.returned && (!c.rendition || c.reset)) {
    lines_.push_back({c.start, at, c.printed, c.rendition});
  }
  c = {};
  c.start = at;
}

void Corrections::Escape(const parser::EscapeSequence& sequence) {
  if (!parser::Taken(sequence)) return;
  NotPlain();
  parser::Write(sequence, out_);
  const char final = sequence.final;
  if (!sequence.intermediates.Empty()) {
    const size_t g = kDesignators.find(sequence.intermediates.bytes[0]);
    if (g != std::string_view::npos) {
      stream_.sets[g] = final;
      stream_.designated[g] = true;
    }
  } else if (final == '7') {
    stream_.savedSets = stream_.sets;
    stream_.savedShifted = stream_.shifted;
  } else if (final == '8') {
    Restore();
  } else if (final == 'c') {
    Reset();
  } else if (kLockingShifts.find(final) != std::string_view::npos) {
    stream_.shifted = kUnknownShift;
  } else if (final == kSingleShift2 || final == kSingleShift3) {
    stream_.singleShift = final == kSingleShift2 ? kG2 : kG3;
  }
}

void Corrections::Restore() {
  stream_.sets = stream_.savedSets;
  stream_.designated.fill(true);
  stream_.shifted = stream_.savedShifted;
  for (size_t g = 0; g < stream_.sets.size(); ++g) {
    out_ += kEscape;
    out_ += kDesignators[g];
    out_ += stream_.sets[g];
  }
  out_ += stream_.shifted == 1 ? kShiftOut : kShiftIn;
}

void Corrections::Sequence(const ControlSequence& sequence) {
  if (sequence.Plain() && sequence.final == kRepeat) return Repeat(sequence);
  if (!parser::Taken(sequence)) return;
  if (sequence.Plain() && sequence.final == kRendition) return Rendition(sequence);
  if (sequence.Plain() && sequence.final == kRegion && !ValidRegion(sequence)) return;
  NotPlain();
  if (sequence.leader == '?' && (sequence.final == kSet || sequence.final == kReset)) {
    ControlSequence modes = sequence;
    Modes(modes);
    parser::Write(modes, out_);
  } else {
    parser::Write(sequence, out_);
  }
  if (SwitchesColumns(sequence)) out_ += kClearAndHome;
}

// The mouse's modes, as the console keeps them beside libvterm.
void Corrections::Modes(ControlSequence& s) {
  const bool set = s.final == kSet;
  for (size_t i = 0; i < s.count; ++i) {
    Parameter& p = s.parameters[i];
    if (p.joined || !p.given) continue;
    if (p.value == kX10Mouse) {
      stream_.x10Mouse = set;
      p.value = kNormalMouse;
    } else if (p.value == kNormalMouse) {
      stream_.x10Mouse = false;
    } else if (p.value == kUtf8Mouse || p.value == kSgrMouse) {
      stream_.urxvtMouse = false;
    } else if (p.value == kUrxvtMouse) {
      stream_.urxvtMouse = set;
    }
  }
}

void Corrections::Repeat(const ControlSequence& sequence) {
  if (stream_.lastLength == 0) return;
  NotPlain();
  const uint16_t times = std::clamp<uint16_t>(sequence.Or(0, 1), 1, kMostRepeated);
  const std::string_view last(stream_.lastPrinted.data(), stream_.lastLength);
  for (uint16_t i = 0; i < times; ++i) Write(last, last.size() == 1);
}

// SGR with dim and concealed carried in the font number, the program's own fonts left out.
// A rendition without them goes through as it is: its reset (0) resets the font too.
void Corrections::Rendition(const ControlSequence& s) {
  candidate_.rendition = true;
  candidate_.reset = s.count == 0 || (s.count == 1 && s.Or(0, 0) == 0);
  std::string kept;
  bool ours = false;
  for (size_t i = 0; i < s.count;) {
    const size_t end = FieldEnd(s, i);
    // A colour's sub-parameters come after colons, in the field itself.
    const int p = end == i + 1 ? s.Or(i, 0) : -1;
    size_t following = 0;
    if ((p == kInk || p == kPaper || p == kUnderlineColour) && end < s.count) {
      const int form = s.Or(end, 0);
      following = form == kIndexed ? 2 : form == kRgb ? 4 : 1;
    }
    if (p == 0) stream_.dim = stream_.concealed = false;
    if (p == 2) stream_.dim = true;
    if (p == 22) stream_.dim = false;
    if (p == 8) stream_.concealed = true;
    if (p == 28) stream_.concealed = false;
    size_t stop = end;
    for (size_t field = 0; field < following && stop < s.count; ++field) stop = FieldEnd(s, stop);
    if (OfOurs(p)) {
      ours = true;
      // Bold ends with dim.
      if (p != 22) {
        i = stop;
        continue;
      }
    }
    for (size_t j = i; j < stop; ++j) {
      const Parameter& q = s.parameters[j];
      if (q.joined) kept.push_back(':');
      if (q.given || !q.joined) kept.append(std::to_string(q.value));
      if (j + 1 == stop || !s.parameters[j + 1].joined) kept.push_back(';');
    }
    i = stop;
  }
  if (!ours) return parser::Write(s, out_);
  const int font = (stream_.dim ? kDimFont : 0) | (stream_.concealed ? kConcealedFont : 0);
  out_.append("\x1b[").append(kept).append(std::to_string(kFontBase + font)).push_back('m');
}

bool Corrections::TakeTitle(std::string& title) {
  if (!titled_) return false;
  titled_ = false;
  title = title_;
  return true;
}

// The icon's name (OSC 1) is not the window's.
void Corrections::String(const parser::ControlString& string) {
  if (!parser::Taken(string)) return;
  if (string.kind == parser::StringKind::Osc && !string.text.starts_with('1')) {
    title_ = ShownTitle(string.text.substr(string.text.find(';') + 1));
    titled_ = true;
  }
  NotPlain();
  parser::Write(string, out_);
}

}  // namespace machine::console
