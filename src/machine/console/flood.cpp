// SPDX-License-Identifier: GPL-2.0-or-later
// A run is a line and the lines after it, each ended by CR LF, of printable ASCII and
// renditions (SGR) only, each of the followers at most a row wide. After its first line
// the emulator is checked: the cursor at the start of the bottom row, that line's feed
// having scrolled a line off (so the scrolling region is the whole screen, and the
// screen the first one), the bottom row single width. From there each follower is written
// on a blank bottom row and scrolled up whole, so the emulator is given only the last
// screenful of the run: its line feeds scroll off what stood above, and then the lines
// left out follow it into the transcript. The pen a left-out line leaves must be the one
// the last line given starts with: a run's lines either set no rendition, or each ends
// with a reset as its last.
#include "console/flood.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/marks.h"
#include "console/transcript.h"
#include "video/screen.h"

namespace machine::console {

namespace {

constexpr char kEscape = '\x1B';
constexpr char kFirstPrintable = 0x20, kLastPrintable = 0x7E;
// The lines of a run the emulator is given after its first: one a row above the bottom.
constexpr size_t kShownLines = kTextModeRows - 1;
// The fewest lines of a run worth leaving out: its first, a screenful and one.
constexpr size_t kShortestRun = kShownLines + 2;
// Rows that scroll at the bottom before a run's first line is known to end there.
constexpr size_t kSecondTry = kShownLines + 1;

// The string introducers' finals after Escape: OSC, DCS, SOS, PM, APC. The emulator takes
// every byte up to a string's end into it, line feeds included.
constexpr std::string_view kStrings = "]PX^_";
constexpr char kOscFinal = ']', kBell = '\x07', kStringEnd = '\\';
// A string is open (across calls), and whether it is an OSC, which a bell also ends.
bool inString = false;
bool inOsc = false;

// Where the last string in the bytes ends; their size when one is still open at their end.
// An Escape inside a string other than its end leaves it open here, whatever the emulator
// makes of it: a run is sought only where no string can be open.
size_t AfterStrings(std::string_view bytes) {
  size_t from = 0;
  constexpr std::string_view kMarks = "\x1b\x07";
  for (size_t at = FindMark(bytes, kMarks); at != std::string_view::npos;
       at = FindMark(bytes, kMarks, at + 1)) {
    if (bytes[at] == kBell) {
      if (inString && inOsc) {
        inString = false;
        from = at + 1;
      }
    } else if (at + 1 < bytes.size()) {
      const char next = bytes[at + 1];
      if (inString && next == kStringEnd) {
        inString = false;
        from = at + 2;
      } else if (!inString && kStrings.find(next) != std::string_view::npos) {
        inString = true;
        inOsc = next == kOscFinal;
      }
    }
  }
  return inString ? bytes.size() : from;
}

struct Line {
  size_t end = 0;  // after its line feed; 0 when there is no line
  bool rendition = false;
};

// The rendition at `at` ("ESC [ digits m"): its end, else 0; reset says it is ESC[m or ESC[0m.
size_t Rendition(std::string_view bytes, size_t at, bool& reset) {
  if (at + 2 >= bytes.size() || bytes[at + 1] != '[') return 0;
  size_t end = at + 2;
  while (end < bytes.size() &&
         ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';' || bytes[end] == ':')) {
    ++end;
  }
  if (end == bytes.size() || bytes[end] != 'm') return 0;
  const std::string_view parameters = bytes.substr(at + 2, end - at - 2);
  reset = parameters.empty() || parameters == "0";
  return end + 1;
}

// The line at `at`, with at most `widest` printable characters; none where the bytes hold
// anything else or a rendition other than a reset comes last.
Line LineAt(std::string_view bytes, size_t at, size_t widest) {
  Line line;
  bool reset = false;
  for (size_t printed = 0; at < bytes.size();) {
    const char c = bytes[at];
    if (c >= kFirstPrintable && c <= kLastPrintable) {
      if (++printed > widest) return {};
      ++at;
    } else if (c == kEscape) {
      at = Rendition(bytes, at, reset);
      if (at == 0) return {};
      line.rendition = true;
    } else if (c == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') {
      if (line.rendition && !reset) return {};
      line.end = at + 2;
      return line;
    } else {
      return {};
    }
  }
  return {};
}

// The printable characters of the lines from..to, each line ended by '\n', no blank before it.
void AppendText(std::string_view bytes, size_t from, size_t to, std::string& text) {
  size_t lineStart = text.size();
  for (size_t at = from; at < to; ++at) {
    const char c = bytes[at];
    if (c == kEscape) {
      at = bytes.find('m', at);
    } else if (c == '\r') {
      while (text.size() > lineStart && text.back() == ' ') text.pop_back();
      text.push_back('\n');
      lineStart = text.size();
      ++at;  // its line feed
    } else {
      text.push_back(c);
    }
  }
}

class Writer {
 public:
  Writer(VTerm* vt, std::string_view bytes) : vt_(vt), bytes_(bytes) {}

  // Up to `to` into the emulator.
  void Give(size_t to) {
    vterm_input_write(vt_, bytes_.data() + given_, to - given_);
    given_ = to;
  }
  // The run whose lines start at starts (the last ending at `end`), from its line `first`.
  bool LeaveOut(const std::vector<size_t>& starts, size_t first, size_t end);
  void Finish() { Give(bytes_.size()); }

 private:
  bool EndsAtTheFoot(size_t lineEnd);

  VTerm* vt_;
  std::string_view bytes_;
  size_t given_ = 0;
  std::string text_;
};

// Gives the emulator a run's line and tells whether it ended at the foot of a whole-screen
// scroll.
bool Writer::EndsAtTheFoot(size_t lineEnd) {
  const uint64_t pushed = LinesPushedOff();
  Give(lineEnd);
  VTermState* state = vterm_obtain_state(vt_);
  VTermPos cursor;
  vterm_state_get_cursorpos(state, &cursor);
  const VTermLineInfo* info = vterm_state_get_lineinfo(state, kTextModeRows - 1);
  return LinesPushedOff() > pushed && cursor.row == kTextModeRows - 1 && cursor.col == 0 &&
         info->doublewidth == 0 && info->doubleheight == 0;
}

bool Writer::LeaveOut(const std::vector<size_t>& starts, size_t first, size_t end) {
  if (starts.size() < first + kShortestRun) return false;
  Give(starts[first]);
  if (!EndsAtTheFoot(starts[first + 1])) return false;
  const size_t shown = starts[starts.size() - kShownLines];
  text_.clear();
  AppendText(bytes_, starts[first + 1], shown, text_);
  given_ = shown;
  Give(end);
  TextPushedOff(text_);
  return true;
}

}  // namespace

void WriteToEmulator(VTerm* vt, std::string_view bytes, size_t asciiFrom) {
  Writer writer(vt, bytes);
  static std::vector<size_t> starts;
  for (size_t at = std::max(asciiFrom, AfterStrings(bytes)); at < bytes.size();) {
    const Line head = LineAt(bytes, at, bytes.size());
    if (head.end == 0) {
      const size_t feed = bytes.find('\n', at);
      if (feed == std::string_view::npos) break;
      at = feed + 1;
      continue;
    }
    starts.assign(1, at);
    size_t end = head.end;
    for (Line next; (next = LineAt(bytes, end, kTextColumns)).end != 0;) {
      // A run of lines without renditions ends at the first line that sets one.
      if (next.rendition && !head.rendition) break;
      starts.push_back(end);
      end = next.end;
    }
    if (!writer.LeaveOut(starts, 0, end)) writer.LeaveOut(starts, kSecondTry, end);
    at = end;
  }
  writer.Finish();
}

}  // namespace machine::console
