// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/screen.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <utility>

#include "console/transcript.h"
#include "console/vterm/stand_in.h"

namespace machine::console {

namespace {

// A wide character's second cell holds no character of its own.
constexpr uint32_t kWideRest = 0xFFFFFFFF;
static_assert(kTextModeRows < 32, "each row is a bit of the changed rows");
constexpr uint32_t kAllRows = (uint32_t{1} << kTextModeRows) - 1;
constexpr size_t kFirst = 0, kSecond = 1;

EmulatorScreen& Of(void* user) {
  return *static_cast<EmulatorScreen*>(user);
}

}  // namespace

const VTermStateCallbacks EmulatorScreen::kCallbacks = {
    .putglyph = PutGlyph,
    .movecursor = MoveCursor,
    .scrollrect = ScrollRect,
    .moverect = MoveRect,
    .erase = Erase,
    .initpen = nullptr,
    .setpenattr = SetPenAttribute,
    .settermprop = SetProperty,
    .bell = Bell,
    .resize = nullptr,
    .setlineinfo = SetLineInfo,
};

EmulatorScreen::EmulatorScreen(VTerm* vt, const ScreenEvents& events, Transcript& transcript)
    : state_(vterm_obtain_state(vt)), events_(events), transcript_(transcript) {
  for (Buffer& buffer : buffers_) std::iota(buffer.order.begin(), buffer.order.end(), 0);
  vterm_state_set_callbacks(state_, &kCallbacks, this);
}

uint32_t EmulatorScreen::TakeChangedRows() {
  return std::exchange(changedRows_, 0);
}

void EmulatorScreen::TextPushedOff(std::string_view lines, size_t count) {
  history_.PushText(lines, count, Blank(VTermLineInfo{}));
  transcript_.TextPushedOff(lines);
}

// Rows from..to (not including to).
void EmulatorScreen::Changed(int from, int to) {
  from = std::clamp(from, 0, kTextModeRows);
  to = std::clamp(to, from, kTextModeRows);
  changedRows_ |= (uint32_t{1} << to) - (uint32_t{1} << from);
}

// An erased cell: no character, the pen's attributes and colours, on the line as it is.
VTermScreenCell EmulatorScreen::Blank(const VTermLineInfo& info) const {
  VTermScreenCell cell{};
  cell.attrs = pen_.attrs;
  cell.attrs.dwl = info.doublewidth;
  cell.attrs.dhl = info.doubleheight;
  cell.fg = pen_.fg;
  cell.bg = pen_.bg;
  return cell;
}

// A selective erase leaves the protected cells; the others it erases are unprotected.
// (A plain erase is a fill: each row that scrolls in at the foot is one.) libvterm asks
// to erase a rectangle that ends before it starts (a character deleted right of a
// double-width line's end): nothing.
void EmulatorScreen::EraseRows(VTermRect rect, bool selective) {
  const int endRow = std::min(rect.end_row, kTextModeRows);
  const int from = std::clamp(rect.start_col, 0, kTextColumns);
  const int to = std::clamp(rect.end_col, from, kTextColumns);
  for (int r = std::max(rect.start_row, 0); r < endRow; ++r) {
    const VTermScreenCell blank = Blank(*vterm_state_get_lineinfo(state_, r));
    ScreenRow& row = RowAt(r);
    if (!selective) {
      std::fill(row.cells.begin() + from, row.cells.begin() + to, blank);
      std::fill(row.guarded.begin() + from, row.guarded.begin() + to, false);
      continue;
    }
    for (int column = from; column < to; ++column) {
      if (!row.guarded[column]) row.cells[column] = blank;
    }
  }
  Changed(rect.start_row, rect.end_row);
}

int EmulatorScreen::Erase(VTermRect rect, int selective, void* user) {
  Of(user).EraseRows(rect, selective != 0);
  return 1;
}

int EmulatorScreen::PutGlyph(VTermGlyphInfo* info, VTermPos pos, void* user) {
  EmulatorScreen& self = Of(user);
  if (pos.row < 0 || pos.row >= kTextModeRows || pos.col < 0 || pos.col >= kTextColumns) return 0;
  ScreenRow& row = self.RowAt(pos.row);
  // The pen's cell holds no character, and is on a line of single width and height.
  VTermScreenCell& cell = row.cells[pos.col];
  cell = self.pen_;
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && info->chars[i] != 0; ++i) {
    cell.chars[i] = info->chars[i];
  }
  // Neither is a combining character, so a glyph can hold either first only.
  if (self.standIn_) cell.chars[0] = Swapped(cell.chars[0]);
  if (info->dwl != 0 || info->dhl != 0) {
    cell.attrs.dwl = info->dwl;
    cell.attrs.dhl = info->dhl;
  }
  row.guarded[pos.col] = info->protected_cell != 0;
  if (info->width > 1 && pos.col + 1 < kTextColumns) row.cells[pos.col + 1].chars[0] = kWideRest;
  self.changedRows_ |= uint32_t{1} << pos.row;
  return 1;
}

int EmulatorScreen::MoveCursor(VTermPos pos, VTermPos oldpos, int visible, void* user) {
  const ScreenEvents& events = Of(user).events_;
  return events.movecursor(pos, oldpos, visible, events.user);
}

int EmulatorScreen::Bell(void* user) {
  const ScreenEvents& events = Of(user).events_;
  return events.bell(events.user);
}

// Cells moved within the screen, row by row in the order that reads each before it is
// overwritten.
int EmulatorScreen::MoveRect(VTermRect dest, VTermRect src, void* user) {
  EmulatorScreen& self = Of(user);
  const int downward = src.start_row - dest.start_row;
  const int columns = src.end_col - src.start_col;
  const bool upward = downward < 0;
  const int first = upward ? dest.end_row - 1 : dest.start_row;
  const int end = upward ? dest.start_row - 1 : dest.end_row;
  for (int r = first; r != end; r += upward ? -1 : 1) {
    ScreenRow& to = self.RowAt(r);
    const ScreenRow& from = self.RowAt(r + downward);
    std::memmove(&to.cells[dest.start_col], &from.cells[src.start_col],
                 columns * sizeof(VTermScreenCell));
    std::memmove(&to.guarded[dest.start_col], &from.guarded[src.start_col], columns * sizeof(bool));
  }
  self.Changed(dest.start_row, dest.end_row);
  return 1;
}

// The rows a scroll of whole rows brings in are of single width and height. libvterm 0.1.4
// moves its rows' line information with the scroll, before it tells of it, but leaves the
// rows brought in as the rows that stood there: a double-width bottom row made every line
// after it double width. (Later versions of libvterm clear them so.)
void EmulatorScreen::SingleWidthRowsIn(VTermRect rect, int downward) {
  const int height = rect.end_row - rect.start_row;
  const int count = std::min(std::abs(downward), height);
  const int first = downward > 0 ? rect.end_row - count : rect.start_row;
  for (int row = first; row < first + count; ++row) {
    *const_cast<VTermLineInfo*>(vterm_state_get_lineinfo(state_, row)) = VTermLineInfo{};
  }
}

// A scroll of whole rows turns the region's row order; the rows scrolling off the top of
// the first screen go to the transcript first. False for a scroll of other cells.
bool EmulatorScreen::ScrollRows(VTermRect rect, int downward) {
  const int height = rect.end_row - rect.start_row;
  if (rect.start_col != 0 || rect.end_col != kTextColumns || std::abs(downward) >= height) {
    return false;
  }
  if (rect.start_row == 0 && downward > 0 && shown_ == &buffers_[kFirst]) {
    for (int r = 0; r < downward; ++r) {
      history_.Push(Row(r));
      transcript_.LinePushedOff(kTextColumns, Row(r));
    }
  }
  const auto first = shown_->order.begin() + rect.start_row;
  const auto last = shown_->order.begin() + rect.end_row;
  std::rotate(first, downward > 0 ? first + downward : last + downward, last);
  VTermRect fresh = rect;
  if (downward > 0) {
    fresh.start_row = rect.end_row - downward;
  } else {
    fresh.end_row = rect.start_row - downward;
  }
  EraseRows(fresh, false);
  Changed(rect.start_row, rect.end_row);
  return true;
}

int EmulatorScreen::ScrollRect(VTermRect rect, int downward, int rightward, void* user) {
  EmulatorScreen& self = Of(user);
  const bool wholeRows = rightward == 0 && rect.start_col == 0 && rect.end_col == kTextColumns;
  if (wholeRows) self.SingleWidthRowsIn(rect, downward);
  if (!wholeRows || !self.ScrollRows(rect, downward)) {
    vterm_scroll_rect(rect, downward, rightward, MoveRect, Erase, user);
  }
  return 1;
}

int EmulatorScreen::SetPenAttribute(VTermAttr attribute, VTermValue* value, void* user) {
  VTermScreenCell& pen = Of(user).pen_;
  switch (attribute) {
    case VTERM_ATTR_BOLD:
      pen.attrs.bold = value->boolean;
      break;
    case VTERM_ATTR_UNDERLINE:
      pen.attrs.underline = value->number;
      break;
    case VTERM_ATTR_ITALIC:
      pen.attrs.italic = value->boolean;
      break;
    case VTERM_ATTR_BLINK:
      pen.attrs.blink = value->boolean;
      break;
    case VTERM_ATTR_REVERSE:
      pen.attrs.reverse = value->boolean;
      break;
    case VTERM_ATTR_STRIKE:
      pen.attrs.strike = value->boolean;
      break;
    case VTERM_ATTR_FONT:
      pen.attrs.font = value->number;
      break;
    case VTERM_ATTR_FOREGROUND:
      pen.fg = value->color;
      break;
    case VTERM_ATTR_BACKGROUND:
      pen.bg = value->color;
      break;
    default:
      return 0;
  }
  return 1;
}

int EmulatorScreen::SetProperty(VTermProp property, VTermValue* value, void* user) {
  EmulatorScreen& self = Of(user);
  if (property == VTERM_PROP_ALTSCREEN) {
    self.shown_ = &self.buffers_[value->boolean ? kSecond : kFirst];
    self.changedRows_ = kAllRows;
  } else if (property == VTERM_PROP_REVERSE) {
    self.reverseScreen_ = value->boolean != 0;
    self.changedRows_ = kAllRows;
  }
  return self.events_.settermprop(property, value, self.events_.user);
}

// A row made double width keeps its left half; the state takes the new line's
// information only after this, so the erased half is of the line as it was.
int EmulatorScreen::SetLineInfo(int row, const VTermLineInfo* now, const VTermLineInfo* before,
                                void* user) {
  EmulatorScreen& self = Of(user);
  if (now->doublewidth == before->doublewidth && now->doubleheight == before->doubleheight) {
    return 1;
  }
  for (VTermScreenCell& cell : self.RowAt(row).cells) {
    cell.attrs.dwl = now->doublewidth;
    cell.attrs.dhl = now->doubleheight;
  }
  self.Changed(row, row + 1);
  if (now->doublewidth != 0) self.EraseRows({row, row + 1, kTextColumns / 2, kTextColumns}, false);
  return 1;
}

}  // namespace machine::console
