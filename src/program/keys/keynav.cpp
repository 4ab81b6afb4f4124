// SPDX-License-Identifier: GPL-2.0-or-later
#include "keys/keynav.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include "input/keyboard.h"
#include "input/keys.h"
#include "keys/highlight.h"
#include "panels/lcp.h"
#include "picture/monitor.h"
#include "picture/p12vga.h"
#include "runtime/access.h"
#include "runtime/speech.h"
#include "shelffile/shelffile.h"
#include "time/clock.h"

namespace {

struct Place {
  Target target;
  int16_t book;  // 1-91 for a book, else 0
  int16_t row;   // the shelf from the top, 1-6; 0 for the places on none
  Rect frame;
  std::string name, command;  // a book's records
};

struct Choice {
  Chooser chooser = Chooser::Shelf;
  // Row by row from the top, each from the left; then the light, the signature, the stars.
  std::vector<Place> places;
  size_t at = 0;
  int16_t lastBook = 0;  // the book the highlight stood on before it left the books
  std::string typed;     // the letters typed within a second of each other
  int64_t typedAt = 0;
  bool trusted = true;  // the shelf's books may be started, and their names said
};
// The highlight of the run: set up anew by StartKeys at every entry to the shelf or editor.
Choice choice;

// Letters typed less than this apart make one prefix.
constexpr int64_t kTypingMicros = 1'000'000;
constexpr int16_t kLineX = 275;  // where "Make Slection" stands
constexpr int16_t kNameY = 273, kCommandY = 304;
constexpr int16_t kNameRow = 18, kCommandRow = 20;
// At the shelf the monitor's first line shows the letters typed to find a book.
// Its letters may reach below it, into the row under it.
constexpr int16_t kTypedY = 242, kTypedRow = 16, kBelowTypedRow = 17;

// The fourth and fifth shelves' hit areas reach past their spines; the frame is the spine's.
Place PlaceOf(const Hit& hit) {
  if (hit.target == Target::Book) {
    const Spine& spine = SpineTable[static_cast<size_t>(hit.book)];
    return {hit.target, hit.book, spine.shelfRow, spine.spine, {}, {}};
  }
  const int16_t row = hit.target == Target::Help || hit.target == Target::Configure ? 2 : 0;
  return {hit.target, 0, row, hit.area, {}, {}};
}

// After the shelves come the places on none, in this order: the way out last.
int OffShelfRank(Target target) {
  switch (target) {
    case Target::Light:
      return 1;
    case Target::Signature:
      return 2;
    default:
      return 3;
  }
}

// Whether the shelf read may have its names said.
bool ReadBooks(std::vector<Place>& places) {
  ShelfFile shelf(machine::FileAccess::Read);
  shelf.ReadAhead(NameRecord(1), CommandRecord(kSlots));
  for (Place& place : places) {
    if (place.target != Target::Book) continue;
    place.name = shelf.ReadRecord(NameRecord(place.book));
    place.command = shelf.ReadRecord(CommandRecord(place.book));
  }
  const bool trusted = shelf.Trust().Trusted();
  shelf.Close();
  return trusted;
}

std::vector<Place> PlacesOf(Chooser chooser, bool& trusted) {
  const std::vector<Hit>& map = chooser == Chooser::Shelf ? SelectionHitMap : EditorHitMap;
  std::vector<Place> places;
  for (const Hit& hit : map) places.push_back(PlaceOf(hit));
  trusted = ReadBooks(places);
  // The shelf's keys go only to books that have a name.
  if (chooser == Chooser::Shelf) {
    std::erase_if(places,
                  [](const Place& p) { return p.target == Target::Book && p.name.empty(); });
  }
  const auto order = [](const Place& p) {
    return p.row == 0 ? std::pair(7, OffShelfRank(p.target))
                      : std::pair<int, int>(p.row, p.frame.x1);
  };
  std::stable_sort(places.begin(), places.end(),
                   [&](const Place& a, const Place& b) { return order(a) < order(b); });
  return places;
}

size_t Find(Target target, int16_t book) {
  for (size_t i = 0; i < choice.places.size(); ++i) {
    if (choice.places[i].target == target && choice.places[i].book == book) return i;
  }
  return choice.places.size();
}

size_t FirstBook(bool named) {
  for (size_t i = 0; i < choice.places.size(); ++i) {
    const Place& p = choice.places[i];
    if (p.target == Target::Book && (!named || !p.name.empty())) return i;
  }
  return choice.places.size();
}

// The session keeps a place as one number: a book's own, or below 0 the target's.
int PlaceNumber(Target target, int16_t book) {
  return target == Target::Book ? book : -1 - static_cast<int>(target);
}

size_t FindKept() {
  for (size_t i = 0; i < choice.places.size(); ++i) {
    const Place& p = choice.places[i];
    if (PlaceNumber(p.target, p.book) == machine::KeptPlace()) return i;
  }
  return choice.places.size();
}

// In the editor the highlight stays where it stood, or on the book it came from; at the
// shelf it comes back to the place kept.
size_t StartingPlace(const Place& before) {
  const size_t none = choice.places.size();
  if (choice.chooser == Chooser::Editor) {
    if (size_t i = Find(before.target, before.book); i != none) return i;
    if (size_t i = Find(Target::Book, choice.lastBook); i != none) return i;
  } else if (size_t i = FindKept(); i != none) {
    return i;
  }
  if (size_t i = FirstBook(true); i != none) return i;
  if (size_t i = FirstBook(false); i != none) return i;
  return Find(Target::Help, 0);
}

// A text longer than a monitor's line ends in "~".
std::string Shortened(std::string text) {
  if (text.size() > kMonitorLetters) text = text.substr(0, kMonitorLetters - 1) + "~";
  return text;
}

void MoveTo(size_t to) {
  if (to >= choice.places.size() || to == choice.at) return;
  const Place& from = choice.places[choice.at];
  if (from.target == Target::Book) choice.lastBook = from.book;
  choice.at = to;
  FrameOn(choice.places[to].frame);
  ShowPlace();
}

bool OnAShelf(const Place& place) {
  return place.row != 0;
}

void Along(int step) {
  const Place& here = choice.places[choice.at];
  if (!OnAShelf(here)) return MoveTo(Find(Target::Book, choice.lastBook));
  const auto to = static_cast<ptrdiff_t>(choice.at) + step;
  if (to < 0 || !OnAShelf(choice.places[static_cast<size_t>(to)])) return;
  MoveTo(static_cast<size_t>(to));
}

int CentreX(const Rect& r) {
  return (r.x1 + r.x2) / 2;
}

// To the nearest row above or below that has a place, onto the place nearest across.
void Across(int step) {
  const Place& here = choice.places[choice.at];
  if (!OnAShelf(here)) return MoveTo(Find(Target::Book, choice.lastBook));
  for (int row = here.row + step; row >= 1 && row <= 6; row += step) {
    size_t best = choice.places.size();
    for (size_t i = 0; i < choice.places.size(); ++i) {
      const Place& p = choice.places[i];
      if (p.row != row) continue;
      const int distance = std::abs(CentreX(p.frame) - CentreX(here.frame));
      if (best == choice.places.size() ||
          distance < std::abs(CentreX(choice.places[best].frame) - CentreX(here.frame))) {
        best = i;
      }
    }
    if (best != choice.places.size()) return MoveTo(best);
  }
}

void LastBook() {
  for (size_t i = choice.places.size(); i-- > 0;) {
    if (choice.places[i].target == Target::Book) return MoveTo(i);
  }
}

// From a book to the first place that is none; on through them, and back to the book.
void Tab() {
  std::vector<size_t> others;
  for (size_t i = 0; i < choice.places.size(); ++i) {
    if (choice.places[i].target != Target::Book) others.push_back(i);
  }
  const auto it = std::find(others.begin(), others.end(), choice.at);
  if (it == others.end()) return MoveTo(others.front());
  if (it + 1 != others.end()) return MoveTo(*(it + 1));
  const size_t book = Find(Target::Book, choice.lastBook);
  MoveTo(book < choice.places.size() ? book : FirstBook(false));
}

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool Begins(const std::string& name, const std::string& prefix) {
  const size_t first = name.find_first_not_of(' ');
  if (first == std::string::npos || name.size() - first < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (Upper(name[first + i]) != prefix[i]) return false;
  }
  return true;
}

void WipeTyped() {
  LCP(kTypedRow, 36, 9, kWipe);
  LCP(kBelowTypedRow, 36, 9, kWipe);
}

// The letters typed so far, in the shelf's first monitor line; said only when no book
// begins with them.
void ShowTyped() {
  if (choice.chooser != Chooser::Shelf) return;
  WipeTyped();
  const machine::Hush drawn;
  P12VGA(Shortened("> " + choice.typed), kLineX, kTypedY, 0, 9);
  CORNERFIX();
}

// Any other key ends the typing: the letters leave the monitor.
void ForgetTyped() {
  if (choice.typed.empty()) return;
  choice.typed.clear();
  if (choice.chooser == Chooser::Shelf) WipeTyped();
}

// The same letter again goes on to the next book with it; other letters typed within a
// second of the last make a prefix, looked for from the highlighted book on.
void Jump(char letter) {
  const int64_t now = machine::Now();
  const bool within = !choice.typed.empty() && now - choice.typedAt < kTypingMicros;
  choice.typed = within ? choice.typed + Upper(letter) : std::string(1, Upper(letter));
  choice.typedAt = now;
  const bool repeated = choice.typed.find_first_not_of(choice.typed[0]) == std::string::npos;
  const std::string prefix = repeated ? choice.typed.substr(0, 1) : choice.typed;
  ShowTyped();
  const size_t count = choice.places.size();
  const size_t from = repeated ? choice.at + 1 : choice.at;
  for (size_t n = 0; n < count; ++n) {
    const Place& p = choice.places[(from + n) % count];
    if (p.target == Target::Book && Begins(p.name, prefix)) return MoveTo((from + n) % count);
  }
  machine::Tell("no book starting with " + prefix);
}

bool IsLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

const Hit* HitOf(const std::vector<Hit>& map, Target target, int16_t book = 0) {
  for (const Hit& hit : map) {
    if (hit.target == target && hit.book == book) return &hit;
  }
  return nullptr;
}

// The keys that move the highlight, and those that open a target wherever it stands.
const std::array<std::pair<std::string_view, void (*)()>, 6> kMoves{{
    {"Left", [] { Along(-1); }},
    {"Right", [] { Along(1); }},
    {"Up", [] { Across(-1); }},
    {"Down", [] { Across(1); }},
    {"Home", [] { MoveTo(FirstBook(false)); }},
    {"End", LastBook},
}};
// F10 leaves, as it opens a menu bar elsewhere: the last key a user looks for a way out with.
constexpr std::array<std::pair<std::string_view, Target>, 4> kOpeners{{
    {"F1", Target::Help},
    {"F2", Target::Configure},
    {"F3", Target::Light},
    {"F10", Target::Stars},
}};

// Whether the text Inkey read is the named key's.
bool Is(const std::string& key, std::string_view name) {
  const machine::Key named = *machine::KeyByName(name);
  if (named.character != 0) return key.size() == 1 && key[0] == static_cast<char>(named.character);
  return key.size() == 2 && key[1] == static_cast<char>(named.scan);
}

const Hit* Act(const std::vector<Hit>& map, const std::string& key) {
  if (key.size() == 1 && IsLetterOrDigit(key[0])) {
    Jump(key[0]);
    return nullptr;
  }
  ForgetTyped();
  for (const auto& [name, move] : kMoves) {
    if (Is(key, name)) move();
  }
  for (const auto& [name, target] : kOpeners) {
    if (Is(key, name)) return HitOf(map, target);
  }
  if (Is(key, "Enter")) {
    const Place& here = choice.places[choice.at];
    return HitOf(map, here.target, here.book);
  }
  if (Is(key, "Tab")) Tab();
  if (Is(key, "Esc") && choice.chooser == Chooser::Editor) return HitOf(map, Target::Stars);
  return nullptr;
}

// The monitor's two lines for a place.
std::pair<std::string, std::string> Lines(const Place& place) {
  switch (place.target) {
    case Target::Book:
      if (!place.name.empty() || !place.command.empty()) return {place.name, place.command};
      return {"Book " + std::to_string(place.book), "empty"};
    case Target::Help:
      return {"HELP", ""};
    case Target::Configure:
      return {"CFG", ""};
    case Target::Signature:
      return {"Signature", "closing page"};
    case Target::Stars:
      return {"Stars", choice.chooser == Chooser::Shelf ? "leave" : "to the shelf"};
    case Target::Light:
      break;
  }
  return {"Access code", ""};
}

}  // namespace

void StartKeys(Chooser chooser) {
  FrameOff();
  const Place before = choice.places.empty() ? Place{} : choice.places[choice.at];
  choice.chooser = chooser;
  choice.places = PlacesOf(chooser, choice.trusted);
  choice.at = StartingPlace(before);
  choice.typed.clear();
  FrameOn(choice.places[choice.at].frame);
}

void KeepPlace(const Hit& chosen) {
  // The stars leave, and the light is the editor's own.
  if (chosen.target == Target::Stars || chosen.target == Target::Light) return;
  machine::KeepPlace(PlaceNumber(chosen.target, chosen.book));
}

void WipePlace() {
  LCP(kNameRow, 36, 9, kWipe);
  LCP(kCommandRow, 36, 9, kWipe);
}

// The monitor cuts a long name or command short; speech says it whole. A book of a shelf
// that another user could have written is said by its number alone: its name and command
// are that user's words, for the speaker as for the shell.
void ShowPlace() {
  WipePlace();
  const Place& place = choice.places[choice.at];
  const auto [name, command] = Lines(place);
  if (place.target == Target::Book && !choice.trusted) {
    machine::Tell("Book " + std::to_string(place.book));
  } else {
    machine::Tell(name);
    machine::Tell(command);
  }
  const machine::Hush told;
  P12VGA(Shortened(name), kLineX, kNameY, 0, 9);
  P12VGA(Shortened(command), kLineX, kCommandY, 0, 9);
  CORNERFIX();
}

bool KeyStep(const std::vector<Hit>& map, const Hit*& chosen) {
  chosen = nullptr;
  const std::string key = machine::Inkey();
  if (key.empty()) return false;
  chosen = Act(map, key);
  return true;
}
