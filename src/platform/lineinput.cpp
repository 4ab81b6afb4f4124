// The line editor. The line is kept as text with an edit position; after every key the
// line's cells are drawn again from its first cell, so the screen always shows it as it
// stands. Besides the keys DOS's editor knows, Esc erases the whole line.
#include "platform/lineinput.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace platform {

namespace {

constexpr uint8_t kBackspace = 8;
constexpr uint8_t kTab = 9;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kEscape = 27;
// The enhanced keyboard's grey keys carry this character with their scan code.
constexpr uint8_t kGreyKey = 0xE0;

enum Scan : uint8_t {
  kHome = 0x47,
  kLeft = 0x4B,
  kRight = 0x4D,
  kEnd = 0x4F,
  kIns = 0x52,
  kDel = 0x53,
  kCtrlLeft = 0x73,
  kCtrlRight = 0x74,
  kCtrlEnd = 0x75,
};

constexpr size_t kTabStop = 8;

struct Editor {
  std::string line;
  size_t at = 0;        // the edit position, 0 to the line's length
  bool insert = false;  // the editor starts in overwrite mode
  Echo echo = Echo::Characters;
  int first = 0;     // the grid cell of the line's first character, counted from 0
  size_t drawn = 0;  // characters on the screen from the last drawing
};

bool IsWordCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// Writes one character at the edit position; false when the line is full.
bool Type(Editor& e, char c) {
  const bool over = !e.insert && e.at < e.line.size();
  if (!over && e.line.size() >= kMaxLine) return false;
  if (over) {
    e.line[e.at] = c;
  } else {
    e.line.insert(e.at, 1, c);
  }
  ++e.at;
  return true;
}

bool TypeTab(Editor& e) {
  do {
    if (!Type(e, ' ')) return false;
  } while (e.at % kTabStop != 0);
  return true;
}

bool Backspace(Editor& e) {
  if (e.line.empty()) return true;
  if (e.at > 0) --e.at;
  if (e.at < e.line.size()) e.line.erase(e.at, 1);
  return true;
}

void PreviousWord(Editor& e) {
  while (e.at > 0 && !IsWordCharacter(e.line[e.at - 1])) --e.at;
  while (e.at > 0 && IsWordCharacter(e.line[e.at - 1])) --e.at;
}

void NextWord(Editor& e) {
  while (e.at < e.line.size() && IsWordCharacter(e.line[e.at])) ++e.at;
  while (e.at < e.line.size() && !IsWordCharacter(e.line[e.at])) ++e.at;
}

bool Right(Editor& e) {
  if (e.at < e.line.size()) {
    ++e.at;
    return true;
  }
  return Type(e, ' ');
}

// The cursor keys, which leave insert mode; false for a key the editor does not know.
bool MoveKey(Editor& e, uint8_t scan, bool& refused) {
  switch (scan) {
    case kLeft:
      if (e.at > 0) --e.at;
      break;
    case kRight:
      refused = !Right(e);
      break;
    case kCtrlLeft:
      PreviousWord(e);
      break;
    case kCtrlRight:
      NextWord(e);
      break;
    case kHome:
      e.at = 0;
      break;
    case kEnd:
      e.at = e.line.size();
      break;
    case kCtrlEnd:
      e.line.erase(e.at);
      break;
    default:
      return false;
  }
  e.insert = false;
  return true;
}

// An extended key; false when the line refuses it.
bool ExtendedKey(Editor& e, uint8_t scan) {
  bool refused = false;
  if (MoveKey(e, scan, refused)) return !refused;
  if (scan == kIns) {
    e.insert = !e.insert;
    return true;
  }
  if (scan == kDel) {
    if (e.at < e.line.size()) e.line.erase(e.at, 1);
    return true;
  }
  return false;
}

// A key with a character; false when the line refuses it.
bool CharacterKey(Editor& e, uint8_t character) {
  switch (character) {
    case kBackspace:
      return Backspace(e);
    case kTab:
      return TypeTab(e);
    case kEscape:
      e.line.clear();
      e.at = 0;
      e.insert = false;
      return true;
    default:
      return Type(e, static_cast<char>(character));
  }
}

int RowOf(int cell) {
  return cell / kTextColumns + 1;
}
int ColumnOf(int cell) {
  return cell % kTextColumns + 1;
}

// Scrolls the grid until the cell is on it; the line's first cell moves up with it.
void KeepOnGrid(Editor& e, int cell) {
  for (int last = TextRows() * kTextColumns - 1; cell > last; cell -= kTextColumns) {
    Locate(TextRows(), 1);
    Print("", true);
    e.first -= kTextColumns;
  }
}

// Prints the cells from the cell given, row by row, so that the line wraps at column 80.
void PrintCells(int cell, std::string_view cells) {
  while (!cells.empty()) {
    const size_t run =
        std::min(cells.size(), static_cast<size_t>(kTextColumns - cell % kTextColumns));
    Locate(RowOf(cell), ColumnOf(cell));
    Print(cells.substr(0, run), false);
    cells.remove_prefix(run);
    cell += static_cast<int>(run);
  }
}

std::string Shown(const Editor& e) {
  return e.echo == Echo::Asterisks ? std::string(e.line.size(), '*') : e.line;
}

// Draws the line, blanks what it lost since the last drawing and puts the cursor at
// the edit position.
void Draw(Editor& e) {
  const size_t cells = std::max(e.line.size(), e.drawn);
  KeepOnGrid(e, e.first + static_cast<int>(std::max(e.at, cells == 0 ? 0 : cells - 1)));
  std::string shown = Shown(e);
  shown.resize(cells, ' ');
  PrintCells(e.first, shown);
  e.drawn = e.line.size();
  const int cursor = e.first + static_cast<int>(e.at);
  Locate(RowOf(cursor), ColumnOf(cursor));
}

// Leaves the cursor behind the line's last character, as printing the line would.
void Finish(const Editor& e) {
  if (e.line.empty()) {
    Locate(RowOf(e.first), ColumnOf(e.first));
    return;
  }
  PrintCells(e.first + static_cast<int>(e.line.size()) - 1, Shown(e).substr(e.line.size() - 1));
}

// Keeps the typing cursor on only while the editor waits.
struct TypingCursor {
  TypingCursor() { screen.typingCursor = true; }
  ~TypingCursor() { screen.typingCursor = false; }
  TypingCursor(const TypingCursor&) = delete;
  TypingCursor& operator=(const TypingCursor&) = delete;
};

Key NextKey() {
  TypingCursor shown;
  WaitForKey();
  Key key;
  TakeKey(key);
  return key;
}

bool IsExtended(const Key& key) {
  return key.character == 0 || (key.character == kGreyKey && key.scan != 0);
}

}  // namespace

std::string InputLine(Echo echo) {
  Editor e;
  e.echo = echo;
  e.first = (screen.row - 1) * kTextColumns + screen.column - 1;
  for (;;) {
    Draw(e);
    const Key key = NextKey();
    if (!IsExtended(key) && key.character == kEnter) break;
    const bool taken = IsExtended(key) ? ExtendedKey(e, key.scan) : CharacterKey(e, key.character);
    if (!taken) backend::Beep();
  }
  Finish(e);
  return e.line;
}

}  // namespace platform
