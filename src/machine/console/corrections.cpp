// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/corrections.h"

#include <array>
#include <charconv>
#include <vector>

#include "console/marks.h"
#include "video/screen.h"

namespace machine::console {

namespace {

constexpr char kEscape = '\x1B';
constexpr char kShiftOut = '\x0E';  // G1 into GL
constexpr char kShiftIn = '\x0F';   // G0 into GL
// A control sequence's bytes: parameters, intermediates, the final byte.
constexpr char kFirstParameter = 0x30, kLastParameter = 0x3F;
constexpr char kFirstIntermediate = 0x20, kLastIntermediate = 0x2F;
constexpr char kFirstFinal = 0x40, kLastFinal = 0x7E;
// Longer sequences go to the emulator uncorrected (its guard caps their parameters).
constexpr size_t kLongestSequence = 256;

constexpr std::string_view kClearAndHome = "\x1b[r\x1b[2J\x1b[H";
constexpr int kFontBase = 10;
// SGR's colour parameters and how many parameters follow their 5 (indexed) or 2 (RGB).
constexpr int kInk = 38, kPaper = 48, kUnderlineColour = 58;
constexpr int kIndexed = 5, kRgb = 2;

enum class State { Text, Escape, Designation, Sequence };

constexpr char kAscii = 'B';
constexpr int kUnknownShift = -1;
// The locking shifts of G2 and G3 into GL or GR (LS2, LS3, LS1R, LS2R, LS3R).
constexpr std::string_view kLockingShifts = "no~}|";

struct Stream {
  State state = State::Text;
  std::string sequence;  // the escape or control sequence so far, its Escape included
  // The character sets G0 to G3 by their final bytes, and which is in GL.
  std::array<char, 4> sets{'B', 'B', 'B', 'B'};
  int shifted = 0;  // kUnknownShift after a locking shift of G2 or G3
  std::array<char, 4> savedSets{'B', 'B', 'B', 'B'};
  int savedShifted = 0;
  bool dim = false;
  bool concealed = false;
};
Stream stream;
// Where in the bytes Corrected last returned GL holds ASCII from, to their end.
size_t asciiFrom = 0;

// The character set in GL, 0 when it is not known.
char InGl() {
  return stream.shifted == kUnknownShift ? 0 : stream.sets[static_cast<size_t>(stream.shifted)];
}

std::vector<std::string_view> Split(std::string_view parameters) {
  std::vector<std::string_view> fields;
  for (size_t at = 0;;) {
    const size_t end = parameters.find(';', at);
    fields.push_back(parameters.substr(at, end - at));
    if (end == std::string_view::npos) return fields;
    at = end + 1;
  }
}

int Number(std::string_view field, int empty) {
  int value = empty;
  if (!field.empty()) std::from_chars(field.data(), field.data() + field.size(), value);
  return value;
}

bool OfOurs(int p) {
  return p == 2 || p == 8 || p == 22 || p == 28 || (p >= kFontBase && p < kFontBase + 10);
}

// SGR with dim and concealed carried in the font number, the program's own fonts left out.
// A rendition without them goes through as it is: its reset (0) resets the font too.
std::string Rendition(std::string_view sequence, std::string_view parameters) {
  const std::vector<std::string_view> fields = Split(parameters);
  std::string kept;
  bool ours = false;
  for (size_t i = 0; i < fields.size(); ++i) {
    const std::string_view field = fields[i];
    // A colour's sub-parameters come after colons, in the field itself.
    const bool whole = field.find(':') == std::string_view::npos;
    const int p = whole ? Number(field, 0) : -1;
    size_t following = 0;
    if ((p == kInk || p == kPaper || p == kUnderlineColour) && i + 1 < fields.size()) {
      const int form = Number(fields[i + 1], 0);
      following = form == kIndexed ? 2 : form == kRgb ? 4 : 1;
    }
    if (p == 0) stream.dim = stream.concealed = false;
    if (p == 2) stream.dim = true;
    if (p == 22) stream.dim = false;
    if (p == 8) stream.concealed = true;
    if (p == 28) stream.concealed = false;
    if (OfOurs(p)) {
      ours = true;
      if (p != 22) continue;  // bold ends with dim
    }
    for (size_t j = i; j <= i + following && j < fields.size(); ++j) {
      kept.append(fields[j].empty() ? "0" : fields[j]).push_back(';');
    }
    i += following;
  }
  if (!ours) return std::string(sequence);
  const int font = (stream.dim ? kDimFont : 0) | (stream.concealed ? kConcealedFont : 0);
  return "\x1b[" + kept + std::to_string(kFontBase + font) + "m";
}

// A scrolling region xterm takes: its top above its bottom.
bool ValidRegion(std::string_view parameters) {
  const std::vector<std::string_view> fields = Split(parameters);
  const int top = std::max(Number(fields[0], 1), 1);
  int bottom = fields.size() > 1 ? Number(fields[1], 0) : 0;
  if (bottom <= 0 || bottom > kTextModeRows) bottom = kTextModeRows;
  return top < bottom;
}

bool SwitchesColumns(std::string_view parameters) {
  if (parameters.empty() || parameters.front() != '?') return false;
  for (std::string_view field : Split(parameters.substr(1))) {
    if (field == "3") return true;
  }
  return false;
}

// A whole control sequence, as the emulator is to have it.
void EndSequence(std::string& out) {
  const std::string& s = stream.sequence;
  const char final = s.back();
  const std::string_view parameters = std::string_view(s).substr(2, s.size() - 3);
  const bool plain = parameters.find_first_of("<=>?!\"$' ") == std::string_view::npos;
  if (final == 'm' && plain) {
    out += Rendition(s, parameters);
  } else if (final == 'r' && plain && !ValidRegion(parameters)) {
    // left out
  } else {
    out += s;
    if ((final == 'h' || final == 'l') && SwitchesColumns(parameters)) out += kClearAndHome;
  }
}

void EndEscape(char final, std::string& out) {
  out += stream.sequence;
  if (final == '7') {
    stream.savedSets = stream.sets;
    stream.savedShifted = stream.shifted;
  } else if (final == '8') {
    stream.sets = stream.savedSets;
    stream.shifted = stream.savedShifted;
    constexpr std::string_view kDesignators = "()*+";
    for (size_t g = 0; g < stream.sets.size(); ++g) {
      out += kEscape;
      out += kDesignators[g];
      out += stream.sets[g];
    }
    out += stream.shifted == 1 ? kShiftOut : kShiftIn;
  } else if (final == 'c') {
    ResetCorrections();
  } else if (kLockingShifts.find(final) != std::string_view::npos) {
    stream.shifted = kUnknownShift;
  }
}

void Take(char c, std::string& out) {
  switch (stream.state) {
    case State::Text:
      if (c == kEscape) {
        stream.state = State::Escape;
        stream.sequence.assign(1, c);
        return;
      }
      if (c == kShiftOut) stream.shifted = 1;
      if (c == kShiftIn) stream.shifted = 0;
      out += c;
      return;
    case State::Escape:
      stream.sequence += c;
      if (c == '[') {
        stream.state = State::Sequence;
      } else if (c >= '(' && c <= '+') {
        stream.state = State::Designation;
      } else {
        stream.state = State::Text;
        EndEscape(c, out);
      }
      return;
    case State::Designation:
      stream.state = State::Text;
      if (c < kFirstParameter || c > kLastFinal) {
        // Not a character set's name: the emulator makes of it what it does.
        out += stream.sequence;
        Take(c, out);
        return;
      }
      stream.sequence += c;
      stream.sets[static_cast<size_t>(stream.sequence[1] - '(')] = c;
      out += stream.sequence;
      return;
    case State::Sequence:
      if (c == kEscape || stream.sequence.size() >= kLongestSequence) {
        out += stream.sequence;
        stream.state = State::Text;
        Take(c, out);
        return;
      }
      if (c >= kFirstParameter && c <= kLastParameter) {
        stream.sequence += c;
      } else if (c >= kFirstIntermediate && c <= kLastIntermediate) {
        stream.sequence += c;
      } else if (c >= kFirstFinal && c <= kLastFinal) {
        stream.sequence += c;
        stream.state = State::Text;
        EndSequence(out);
      } else {
        // A control character inside a sequence acts at once, as on a terminal.
        out += c;
      }
      return;
  }
}

}  // namespace

std::string Corrected(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + kLongestSequence);
  size_t settled = 0;  // where GL last changed
  for (size_t at = 0; at < bytes.size();) {
    if (stream.state == State::Text) {
      // Text runs through as it is, up to the next Escape or shift.
      const size_t end = FindMark(bytes, "\x1b\x0e\x0f", at);
      const size_t stop = end == std::string_view::npos ? bytes.size() : end;
      out.append(bytes.substr(at, stop - at));
      at = stop;
      if (at == bytes.size()) break;
    }
    const char before = InGl();
    Take(bytes[at++], out);
    if (InGl() != before) settled = out.size();
  }
  asciiFrom = InGl() == kAscii ? settled : out.size();
  return out;
}

size_t AsciiFrom() {
  return asciiFrom;
}

void ResetCorrections() {
  stream = {};
  asciiFrom = 0;
}

}  // namespace machine::console
