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
#include "console/vterm/flood.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/screen.h"
#include "console/transcript.h"
#include "console/vterm/stand_in.h"
#include "video/screen.h"

namespace machine::console {

namespace {

constexpr char kEscape = '\x1B';
// The lines of a run the emulator is given after its first: one a row above the bottom.
constexpr size_t kShownLines = kTextModeRows - 1;
// The fewest lines of a run worth leaving out: its first, a screenful and one.
constexpr size_t kShortestRun = kShownLines + 2;
// Rows that scroll at the bottom before a run's first line is known to end there.
constexpr size_t kSecondTry = kShownLines + 1;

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
  Writer(VTerm* vt, EmulatorScreen& screen, Transcript& transcript, const Corrections& corrections)
      : vt_(vt),
        screen_(screen),
        transcript_(transcript),
        bytes_(corrections.Output()),
        standInFrom_(corrections.StandInFrom()) {
    screen_.StandIn(true);
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  ~Writer() { screen_.StandIn(false); }

  // Up to `to` into the emulator, U+FFFD and its stand-in swapped from the first text that
  // is not ASCII on, and swapped back by the screen.
  void Give(size_t to) {
    const size_t plain = std::min(to, std::max(given_, standInFrom_));
    vterm_input_write(vt_, bytes_.data() + given_, plain - given_);
    given_ = plain;
    if (given_ == to) return;
    swapped_.clear();
    AppendSwapped(swapped_, bytes_.substr(given_, to - given_));
    vterm_input_write(vt_, swapped_.data(), swapped_.size());
    given_ = to;
  }
  // The run whose lines start at starts (the last ending at `end`), from its line `first`.
  bool LeaveOut(const std::vector<size_t>& starts, size_t first, size_t end);
  void Finish() { Give(bytes_.size()); }

 private:
  bool EndsAtTheFoot(size_t lineEnd);

  VTerm* vt_;
  EmulatorScreen& screen_;
  Transcript& transcript_;
  std::string_view bytes_;
  size_t standInFrom_;
  size_t given_ = 0;
  std::string swapped_;
  std::string text_;
};

// Gives the emulator a run's line and tells whether it ended at the foot of a whole-screen
// scroll.
bool Writer::EndsAtTheFoot(size_t lineEnd) {
  const uint64_t pushed = transcript_.LinesPushedOff();
  Give(lineEnd);
  VTermState* state = vterm_obtain_state(vt_);
  VTermPos cursor;
  vterm_state_get_cursorpos(state, &cursor);
  const VTermLineInfo* info = vterm_state_get_lineinfo(state, kTextModeRows - 1);
  return transcript_.LinesPushedOff() > pushed && cursor.row == kTextModeRows - 1 &&
         cursor.col == 0 && info->doublewidth == 0 && info->doubleheight == 0;
}

bool Writer::LeaveOut(const std::vector<size_t>& starts, size_t first, size_t end) {
  if (starts.size() < first + kShortestRun) return false;
  Give(starts[first]);
  if (!EndsAtTheFoot(starts[first + 1])) return false;
  const size_t firstShown = starts.size() - kShownLines;
  const size_t shown = starts[firstShown];
  text_.clear();
  AppendText(bytes_, starts[first + 1], shown, text_);
  given_ = shown;
  Give(end);
  screen_.TextPushedOff(text_, firstShown - (first + 1));
  return true;
}

}  // namespace

void WriteToEmulator(VTerm* vt, EmulatorScreen& screen, Transcript& transcript,
                     const Corrections& corrections) {
  Writer writer(vt, screen, transcript, corrections);
  const std::vector<PlainLine>& lines = corrections.Lines();
  std::vector<size_t> starts;
  for (size_t i = 0; i < lines.size();) {
    const PlainLine& head = lines[i];
    starts.assign(1, head.start);
    size_t end = head.end;
    for (++i; i < lines.size(); ++i) {
      const PlainLine& next = lines[i];
      // A run of lines without renditions ends at the first line that sets one.
      if (next.start != end || next.printed > kTextColumns || (next.rendition && !head.rendition)) {
        break;
      }
      starts.push_back(end);
      end = next.end;
    }
    if (!writer.LeaveOut(starts, 0, end)) writer.LeaveOut(starts, kSecondTry, end);
  }
  writer.Finish();
}

}  // namespace machine::console
