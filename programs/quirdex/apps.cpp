// SPDX-License-Identifier: GPL-2.0-or-later
// apps and add: the applications of the desktop's menu, and one of them put on a book.
#include <algorithm>
#include <iostream>
#include <optional>
#include <vector>

#include "applications.h"
#include "bookslot.h"
#include "dos/dos.h"
#include "quirdex.h"
#include "runtime/failure.h"
#include "spinename.h"
#include "spineroom.h"
#include "terminal.h"
#include "video/closetext.h"
#include "video/codepage.h"

namespace {

constexpr char kLineBreaks[] = "\r\n";

// A field of the application's as the shelf's bytes; a UsageError naming the entry and the
// field for one that a record cannot hold.
std::string Checked(const Application& app, const char* field, const std::string& bytes) {
  if (bytes.find_first_of(kLineBreaks) != std::string::npos)
    throw UsageError{app.id + ": " + field + ": a line break, where every field is one line"};
  if (bytes.size() > kMaxRecordText) {
    throw UsageError{app.id + ": " + field + ": Bad record length (" +
                     std::to_string(bytes.size()) + " bytes, where a record holds " +
                     std::to_string(kMaxRecordText) + ")"};
  }
  return bytes;
}

// A text of the application's as the shelf's bytes; a UsageError for one that code page
// 437 cannot write: the shell would be handed other letters than the entry's.
std::string RecordText(const Application& app, const char* field, const std::string& text) {
  std::string bytes;
  if (!machine::Utf8ToText(text, bytes))
    throw UsageError{app.id + ": " + field + ": a character code page 437 cannot write"};
  return Checked(app, field, bytes);
}

// The book's directory, as close as code page 437 writes it where it lacks letters of it
// (a home such as /home/łukasz): CD finds a directory by that form. note says so then.
std::string DirectoryText(const Application& app, const std::string& directory, std::string& note) {
  std::string bytes;
  if (machine::CloseText(directory, bytes) > 0) {
    note = "quirdex: " + app.id + ": directory: \"" + directory + "\" stored as \"" +
           ShownText(bytes) + "\", code page 437's closest, by which TomeRack's CD finds it\n";
  }
  return Checked(app, "directory", bytes);
}

// The book of an application but its name; note says what was made of its directory.
BookSlot BookOf(const Application& app, std::string& note) {
  if (!app.unusable.empty()) throw UsageError{app.id + ": " + app.unusable};
  BookSlot book;
  const std::string directory = app.directory.empty() ? HomeDirectory() : app.directory;
  std::string dosDirectory;
  if (!BookPlace(directory, book.drive, dosDirectory))
    throw UsageError{app.id + ": directory: \"" + directory + "\" is no place a book can name"};
  book.directory = DirectoryText(app, dosDirectory, note);
  book.command = RecordText(app, "command", app.command);
  return book;
}

std::vector<BookSlot> ReadBooks() {
  ShelfFile shelf(machine::FileAccess::Read, shelfName);
  shelf.ReadAhead(NameRecord(1), CommandRecord(kSlots));
  std::vector<BookSlot> books;
  for (int k = 1; k <= kSlots; ++k) books.push_back(ReadSlot(shelf, k));
  shelf.Close();
  return books;
}

// The slot asked for, or the first without a book; a UsageError for one that holds a
// book unless force replaces it.
int ChosenSlot(const std::vector<BookSlot>& books, int slot, bool force) {
  if (slot != 0) {
    const BookSlot& book = books[slot - 1];
    if (book.Empty() || force) return slot;
    throw UsageError{"slot " + std::to_string(slot) + " holds \"" + ShownText(book.name) +
                     "\"; --force replaces it"};
  }
  const auto empty = std::ranges::find_if(books, &BookSlot::Empty);
  if (empty == books.end())
    throw UsageError{"every slot holds a book; --slot N --force replaces one"};
  return static_cast<int>(empty - books.begin()) + 1;
}

// The name typed, or of the application's names the one that its spine shows best: the
// name in the user's language, unless its kind's name or the untranslated name shows fewer
// letters that code page 437 has nothing close to.
SpineName NameOnSpine(const Application& app, const std::optional<std::string>& typed,
                      size_t room) {
  if (typed) return OnSpine(*typed, room);
  return BestOnSpine({app.name, app.genericName, app.plainName}, room);
}

// The text a slot's spine shows of its name.
std::string SpineText(const std::string& name, int slot) {
  std::string shown = name.substr(0, SpineRoom(slot));
  shown.resize(shown.find_last_not_of(' ') + 1);
  return shown;
}

// The other slots whose spines would show the same text, as "3" or "3, 4 and 9".
std::string SameSpines(const std::vector<BookSlot>& books, int slot, const std::string& name) {
  std::vector<int> same;
  for (int k = 1; k <= kSlots; ++k) {
    const std::string& other = books[k - 1].name;
    if (k != slot && !other.empty() && SpineText(other, k) == name) same.push_back(k);
  }
  std::string list;
  for (size_t i = 0; i < same.size(); ++i) {
    if (i > 0) list += i + 1 == same.size() ? " and " : ", ";
    list += std::to_string(same[i]);
  }
  return list;
}

void NoteName(int slot, const SpineName& name, const std::vector<BookSlot>& books) {
  const std::string where = "quirdex: slot " + std::to_string(slot) + " name: \"";
  if (const std::string changes = Changes(name, SpineRoom(slot)); !changes.empty()) {
    std::cerr << where << name.from << "\" stored as \"" << ShownText(name.text)
              << "\": " << changes << '\n';
  }
  if (const std::string same = SameSpines(books, slot, name.text); !same.empty()) {
    std::cerr << where << ShownText(name.text) << "\" is on the spine of slot " << same
              << " too; --name gives this book one of its own\n";
  }
}

}  // namespace

void Apps(bool all) {
  for (const Application& app : Applications()) {
    if (!app.hiddenBy.empty() && !all) continue;
    std::cout << app.id << '\t' << app.name << '\t' << app.command;
    if (all) std::cout << '\t' << app.hiddenBy;
    std::cout << '\n';
  }
}

void Add(const std::string& idOrPath, int slot, bool force,
         const std::optional<std::string>& name) {
  const Application app = FindApplication(idOrPath);
  std::string directoryNote;
  BookSlot book = BookOf(app, directoryNote);
  const std::vector<BookSlot> books = ReadBooks();
  slot = ChosenSlot(books, slot, force);
  const SpineName onSpine = NameOnSpine(app, name, SpineRoom(slot));
  book.name = onSpine.text;
  StoreSlot(slot, book);
  std::cerr << directoryNote;
  NoteName(slot, onSpine, books);
  Show(slot);
}
