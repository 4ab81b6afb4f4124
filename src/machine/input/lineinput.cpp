// SPDX-License-Identifier: GPL-2.0-or-later
// The line editor. The line is kept as text with an edit position; after every key the
// line's cells are drawn again from its first cell, so the screen always shows it as it
// stands. Besides the keys DOS's editor knows, Esc erases the whole line.
#include "input/lineinput.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "backend.h"
#include "input/keyboard.h"
#include "runtime/access.h"
#include "runtime/speech.h"
#include "video/screen.h"

namespace machine {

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

// Words, for Ctrl+Left and Ctrl+Right, are runs of these.
bool IsWordCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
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

// The extended keys that switch back to overwrite mode before they act.
constexpr std::array<uint8_t, 7> kFirstGroup{kLeft, kRight, kCtrlLeft, kCtrlRight,
                                             kHome, kEnd,   kCtrlEnd};

// An extended key; false when the line refuses it or the editor does not know it.
bool ExtendedKey(Editor& e, uint8_t scan) {
  if (std::ranges::find(kFirstGroup, scan) != kFirstGroup.end()) e.insert = false;
  switch (scan) {
    case kLeft:
      if (e.at > 0) --e.at;
      return true;
    case kRight:
      return Right(e);
    case kCtrlLeft:
      PreviousWord(e);
      return true;
    case kCtrlRight:
      NextWord(e);
      return true;
    case kHome:
      e.at = 0;
      return true;
    case kEnd:
      e.at = e.line.size();
      return true;
    case kCtrlEnd:
      e.line.erase(e.at);
      return true;
    case kIns:
      e.insert = !e.insert;
      return true;
    case kDel:
      if (e.at < e.line.size()) e.line.erase(e.at, 1);
      return true;
    default:
      return false;
  }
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

// Prints from the cell given; the text wraps at column 80 as all printing does.
void PrintCells(int cell, std::string_view cells) {
  Locate(RowOf(cell), ColumnOf(cell));
  Print(cells, false);
}

std::string Shown(const Editor& e) {
  return e.echo == Echo::Asterisks ? std::string(e.line.size(), '*') : e.line;
}

// Draws the line, blanks what it lost since the last drawing and puts the cursor at
// the edit position.
void Draw(Editor& e) {
  const size_t cells = std::max(e.line.size(), e.drawn);
  // A character printed into column 80 takes the cursor on to the next row, which on the
  // last row scrolls: the cell behind the line is kept on the grid, so printing never does.
  KeepOnGrid(e, e.first + static_cast<int>(cells));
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

// A character of the answer as it is said: a blank as "space", one of a hidden answer as
// "star".
std::string Spoken(const Editor& e, char c) {
  if (e.echo == Echo::Asterisks) return "star";
  return c == ' ' ? std::string("space") : std::string(1, c);
}

// The character Backspace or Del takes away, if any: it is said as erased.
bool Erases(const Editor& e, const Key& key, char& erased) {
  size_t at = e.line.size();
  if (!IsExtended(key) && key.character == kBackspace) at = e.at > 0 ? e.at - 1 : 0;
  if (IsExtended(key) && key.scan == kDel) at = e.at;
  if (at >= e.line.size()) return false;
  erased = e.line[at];
  return true;
}

// What a key typed into the answer is said as: its character, or what it erased.
void TellTyped(const Editor& e, const Key& key, bool erased, char what) {
  if (erased) return Tell("erase " + Spoken(e, what));
  if (IsExtended(key) || key.character < ' ') return;
  Tell(Spoken(e, static_cast<char>(key.character)));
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
    if (!IsExtended(key) && key.character == kEscape && KeysOn()) throw LineGivenUp{};
    char what = 0;
    const bool erased = Erases(e, key, what);
    const bool taken = IsExtended(key) ? ExtendedKey(e, key.scan) : CharacterKey(e, key.character);
    if (!taken) backend::Beep();
    if (taken && Speaking()) TellTyped(e, key, erased, what);
  }
  if (Speaking() && e.echo == Echo::Characters) Tell(e.line);
  Finish(e);
  return e.line;
}

}  // namespace machine
