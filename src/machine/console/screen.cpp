// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/screen.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <utility>

#include "console/transcript.h"
#include "video/screen.h"

namespace machine::console {

namespace {

// A wide character's second cell holds no character of its own.
constexpr uint32_t kWideRest = 0xFFFFFFFF;
static_assert(kTextModeRows < 32, "each row is a bit of the changed rows");
constexpr uint32_t kAllRows = (uint32_t{1} << kTextModeRows) - 1;

struct Row {
  std::array<VTermScreenCell, kTextColumns> cells{};
  // The cells a selective erase leaves (DECSCA).
  std::array<bool, kTextColumns> guarded{};
};

// A screen's rows, where order[row] is the row of the screen kept in rows.
struct Buffer {
  std::array<Row, kTextModeRows> rows;
  std::array<int, kTextModeRows> order{};
};

enum BufferIndex { kFirst, kSecond };
std::array<Buffer, 2> buffers;
Buffer* shown = &buffers[kFirst];
VTermState* state = nullptr;
ScreenEvents events{};
// The pen glyphs are written and cells erased with: its attributes and colours, in a cell
// that holds no character.
VTermScreenCell pen{};
bool reverseScreen = false;
uint32_t changedRows = 0;

Row& RowAt(int row) {
  return shown->rows[shown->order[row]];
}

// Rows from..to (not including to).
void Changed(int from, int to) {
  from = std::clamp(from, 0, kTextModeRows);
  to = std::clamp(to, from, kTextModeRows);
  changedRows |= (uint32_t{1} << to) - (uint32_t{1} << from);
}

// An erased cell: no character, the pen's attributes and colours, on the line as it is.
VTermScreenCell Blank(const VTermLineInfo& info) {
  VTermScreenCell cell{};
  cell.attrs = pen.attrs;
  cell.attrs.dwl = info.doublewidth;
  cell.attrs.dhl = info.doubleheight;
  cell.fg = pen.fg;
  cell.bg = pen.bg;
  return cell;
}

// A selective erase leaves the protected cells; the others it erases are unprotected.
// (A plain erase is a fill: each row that scrolls in at the foot is one.)
void EraseRow(Row& row, int from, int to, bool selective, const VTermScreenCell& blank) {
  if (!selective) {
    std::fill(row.cells.begin() + from, row.cells.begin() + to, blank);
    std::fill(row.guarded.begin() + from, row.guarded.begin() + to, false);
    return;
  }
  for (int column = from; column < to; ++column) {
    if (!row.guarded[column]) row.cells[column] = blank;
  }
}

int Erase(VTermRect rect, int selective, void*) {
  const int endRow = std::min(rect.end_row, kTextModeRows);
  // libvterm asks to erase a rectangle that ends before it starts (a character deleted
  // right of a double-width line's end): nothing.
  const int startColumn = std::clamp(rect.start_col, 0, kTextColumns);
  const int endColumn = std::clamp(rect.end_col, startColumn, kTextColumns);
  for (int row = std::max(rect.start_row, 0); row < endRow; ++row) {
    const VTermScreenCell blank = Blank(*vterm_state_get_lineinfo(state, row));
    EraseRow(RowAt(row), startColumn, endColumn, selective != 0, blank);
  }
  Changed(rect.start_row, rect.end_row);
  return 1;
}

int PutGlyph(VTermGlyphInfo* info, VTermPos pos, void*) {
  if (pos.row < 0 || pos.row >= kTextModeRows || pos.col < 0 || pos.col >= kTextColumns) return 0;
  Row& row = RowAt(pos.row);
  // The pen's cell holds no character, and is on a line of single width and height.
  VTermScreenCell& cell = row.cells[pos.col];
  cell = pen;
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && info->chars[i] != 0; ++i) {
    cell.chars[i] = info->chars[i];
  }
  if (info->dwl != 0 || info->dhl != 0) {
    cell.attrs.dwl = info->dwl;
    cell.attrs.dhl = info->dhl;
  }
  row.guarded[pos.col] = info->protected_cell != 0;
  if (info->width > 1 && pos.col + 1 < kTextColumns) row.cells[pos.col + 1].chars[0] = kWideRest;
  changedRows |= uint32_t{1} << pos.row;
  return 1;
}

// Cells moved within the screen, row by row in the order that reads each before it is
// overwritten.
int MoveRect(VTermRect dest, VTermRect src, void*) {
  const int downward = src.start_row - dest.start_row;
  const int columns = src.end_col - src.start_col;
  const bool upward = downward < 0;
  const int first = upward ? dest.end_row - 1 : dest.start_row;
  const int end = upward ? dest.start_row - 1 : dest.end_row;
  for (int r = first; r != end; r += upward ? -1 : 1) {
    Row& to = RowAt(r);
    const Row& from = RowAt(r + downward);
    std::memmove(&to.cells[dest.start_col], &from.cells[src.start_col],
                 columns * sizeof(VTermScreenCell));
    std::memmove(&to.guarded[dest.start_col], &from.guarded[src.start_col], columns * sizeof(bool));
  }
  Changed(dest.start_row, dest.end_row);
  return 1;
}

// The rows a scroll of whole rows brings in are of single width and height. libvterm 0.1.4
// moves its rows' line information with the scroll, before it tells of it, but leaves the
// rows brought in as the rows that stood there: a double-width bottom row made every line
// after it double width. (Later versions of libvterm clear them so.)
void SingleWidthRowsIn(VTermRect rect, int downward) {
  const int height = rect.end_row - rect.start_row;
  const int count = std::min(std::abs(downward), height);
  const int first = downward > 0 ? rect.end_row - count : rect.start_row;
  for (int row = first; row < first + count; ++row) {
    *const_cast<VTermLineInfo*>(vterm_state_get_lineinfo(state, row)) = VTermLineInfo{};
  }
}

// A scroll of whole rows turns the region's row order; the rows scrolling off the top of
// the first screen go to the transcript first. Other scrolls move cells.
int ScrollRect(VTermRect rect, int downward, int rightward, void*) {
  const int height = rect.end_row - rect.start_row;
  if (rightward == 0 && rect.start_col == 0 && rect.end_col == kTextColumns) {
    SingleWidthRowsIn(rect, downward);
  }
  if (rightward != 0 || rect.start_col != 0 || rect.end_col != kTextColumns ||
      std::abs(downward) >= height) {
    vterm_scroll_rect(rect, downward, rightward, MoveRect, Erase, nullptr);
    return 1;
  }
  if (rect.start_row == 0 && downward > 0 && shown == &buffers[kFirst]) {
    for (int r = 0; r < downward; ++r) LinePushedOff(kTextColumns, RowAt(r).cells.data());
  }
  const auto first = shown->order.begin() + rect.start_row;
  const auto last = shown->order.begin() + rect.end_row;
  std::rotate(first, downward > 0 ? first + downward : last + downward, last);
  VTermRect fresh = rect;
  if (downward > 0) {
    fresh.start_row = rect.end_row - downward;
  } else {
    fresh.end_row = rect.start_row - downward;
  }
  Erase(fresh, 0, nullptr);
  Changed(rect.start_row, rect.end_row);
  return 1;
}

int SetPenAttribute(VTermAttr attribute, VTermValue* value, void*) {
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

int SetProperty(VTermProp property, VTermValue* value, void* user) {
  if (property == VTERM_PROP_ALTSCREEN) {
    shown = &buffers[value->boolean ? kSecond : kFirst];
    changedRows = kAllRows;
  } else if (property == VTERM_PROP_REVERSE) {
    reverseScreen = value->boolean != 0;
    changedRows = kAllRows;
  }
  return events.settermprop(property, value, user);
}

// A row made double width keeps its left half; the state takes the new line's
// information only after this, so the erased half is of the line as it was.
int SetLineInfo(int row, const VTermLineInfo* now, const VTermLineInfo* before, void*) {
  if (now->doublewidth == before->doublewidth && now->doubleheight == before->doubleheight) {
    return 1;
  }
  for (VTermScreenCell& cell : RowAt(row).cells) {
    cell.attrs.dwl = now->doublewidth;
    cell.attrs.dhl = now->doubleheight;
  }
  Changed(row, row + 1);
  if (now->doublewidth != 0) Erase({row, row + 1, kTextColumns / 2, kTextColumns}, 0, nullptr);
  return 1;
}

}  // namespace

void AttachScreen(VTerm* vt, const ScreenEvents& with) {
  events = with;
  for (Buffer& buffer : buffers) std::iota(buffer.order.begin(), buffer.order.end(), 0);
  static VTermStateCallbacks callbacks;
  callbacks = {
      .putglyph = PutGlyph,
      .movecursor = events.movecursor,
      .scrollrect = ScrollRect,
      .moverect = MoveRect,
      .erase = Erase,
      .initpen = nullptr,
      .setpenattr = SetPenAttribute,
      .settermprop = SetProperty,
      .bell = events.bell,
      .resize = nullptr,
      .setlineinfo = SetLineInfo,
  };
  state = vterm_obtain_state(vt);
  vterm_state_set_callbacks(state, &callbacks, nullptr);
}

const VTermScreenCell* ScreenRow(int row) {
  return RowAt(row).cells.data();
}

bool ScreenReversed() {
  return reverseScreen;
}

uint32_t TakeChangedRows() {
  return std::exchange(changedRows, 0);
}

}  // namespace machine::console
