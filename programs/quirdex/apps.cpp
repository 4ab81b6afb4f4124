// SPDX-License-Identifier: GPL-2.0-or-later
// apps and add: the applications of the desktop's menu, and one of them put on a book.
#include <algorithm>
#include <iostream>
#include <vector>

#include "applications.h"
#include "bookslot.h"
#include "dos/dos.h"
#include "quirdex.h"
#include "runtime/failure.h"
#include "spineroom.h"
#include "terminal.h"
#include "video/codepage.h"

namespace {

constexpr char kLineBreaks[] = "\r\n";

// A text of the application's as the shelf's bytes; a UsageError naming the entry and the
// field for one that code page 437 cannot write or a record cannot hold.
std::string RecordText(const Application& app, const char* field, const std::string& text) {
  std::string bytes;
  if (!machine::Utf8ToText(text, bytes))
    throw UsageError{app.id + ": " + field + ": a character code page 437 cannot write"};
  if (bytes.find_first_of(kLineBreaks) != std::string::npos)
    throw UsageError{app.id + ": " + field + ": a line break, where every field is one line"};
  if (bytes.size() > kMaxRecordText) {
    throw UsageError{app.id + ": " + field + ": Bad record length (" +
                     std::to_string(bytes.size()) + " bytes, where a record holds " +
                     std::to_string(kMaxRecordText) + ")"};
  }
  return bytes;
}

// The name in the user's language, or the untranslated one where code page 437 cannot
// write the translation.
std::string BookName(const Application& app) {
  std::string bytes;
  if (machine::Utf8ToText(app.name, bytes)) return bytes;
  return RecordText(app, "name", app.plainName);
}

BookSlot BookOf(const Application& app) {
  if (!app.unusable.empty()) throw UsageError{app.id + ": " + app.unusable};
  BookSlot book;
  book.name = BookName(app);
  const std::string directory = app.directory.empty() ? HomeDirectory() : app.directory;
  std::string dosDirectory;
  if (!BookPlace(directory, book.drive, dosDirectory))
    throw UsageError{app.id + ": directory: \"" + directory + "\" is no place a book can name"};
  book.directory = RecordText(app, "directory", dosDirectory);
  book.command = RecordText(app, "command", app.command);
  return book;
}

// The slot asked for, or the first without a book; a UsageError for one that holds a
// book unless force replaces it.
int ChosenSlot(int slot, bool force) {
  ShelfFile shelf(machine::FileAccess::Read, shelfName);
  shelf.ReadAhead(NameRecord(1), CommandRecord(kSlots));
  std::vector<BookSlot> books;
  for (int k = 1; k <= kSlots; ++k) books.push_back(ReadSlot(shelf, k));
  shelf.Close();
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

}  // namespace

void Apps(bool all) {
  for (const Application& app : Applications()) {
    if (!app.hiddenBy.empty() && !all) continue;
    std::cout << app.id << '\t' << app.name << '\t' << app.command;
    if (all) std::cout << '\t' << app.hiddenBy;
    std::cout << '\n';
  }
}

void Add(const std::string& idOrPath, int slot, bool force) {
  BookSlot book = BookOf(FindApplication(idOrPath));
  slot = ChosenSlot(slot, force);
  if (const size_t room = SpineRoom(slot); book.name.size() > room) {
    std::cerr << "quirdex: slot " << slot << " name: \"" << ShownText(book.name) << "\" cut to \""
              << ShownText(book.name.substr(0, room)) << "\", the " << room
              << " letters its spine shows\n";
    book.name.resize(room);
  }
  StoreSlot(slot, book);
  Show(slot);
}
