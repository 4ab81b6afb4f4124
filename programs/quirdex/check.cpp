// SPDX-License-Identifier: GPL-2.0-or-later
// check: reads every record and reports, one a line, what TomeRack would trip over.
#include <array>
#include <iostream>
#include <optional>
#include <string>

#include "bookslot.h"
#include "commandnames.h"
#include "dos/dos.h"
#include "homenote.h"
#include "hostcheck.h"
#include "image.h"
#include "quirdex.h"
#include "runtime/failure.h"
#include "shelffile/accesscode.h"
#include "spineroom.h"
#include "terminal.h"
#include "video/codepage.h"

namespace {

constexpr unsigned char kFirstPrintable = ' ';
constexpr unsigned char kDelete = 127;
constexpr char kLineBreaks[] = "\r\n";

std::string RecordName(int record) {
  std::string name = "record " + std::to_string(record);
  if (record == kHomeDriveRecord) return name + " (home drive)";
  if (record == kHomeDirRecord) return name + " (home directory)";
  if (record == kAccessCodeRecord) return name + " (access code)";
  const int slot = record / 4;
  return name + " (slot " + std::to_string(slot) + " " + kSlotFields[record % 4].label + ")";
}

// The place (from 1) of the first control character, or 0.
size_t FirstControl(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < kFirstPrintable || c == kDelete) return i + 1;
  }
  return 0;
}

// The fault of a text on its own: what the gate, the launch or the spine makes of it.
std::string TextFault(int record, const std::string& text) {
  if (record == kAccessCodeRecord) {
    return OpensTheGate(text) ? "" : "not one key: the access gate can never open";
  }
  if (const size_t at = text.find_first_of(kLineBreaks); at != std::string::npos) {
    return "a line break at byte " + std::to_string(at + 1) + ": TomeRack refuses to start it";
  }
  // The shell would take the command only up to its first zero byte.
  const bool command = record >= NameRecord(1) && record % 4 == 3;
  if (const size_t at = text.find('\0'); command && at != std::string::npos) {
    return "a zero byte at byte " + std::to_string(at + 1) + ": TomeRack refuses to start it";
  }
  if (record >= NameRecord(1) && record % 4 == 0 && text.size() > SpineRoom(record / 4)) {
    return std::to_string(text.size()) + " letters, of which the spine shows " +
           std::to_string(SpineRoom(record / 4));
  }
  const size_t at = FirstControl(text);
  if (at == 0) return "";
  return "control character " + std::to_string(static_cast<unsigned char>(text[at - 1])) +
         " at byte " + std::to_string(at);
}

// A text as the terminal shows it, in double quotes. Built by appends: GCC 12 at -O2 takes
// a literal in front of a string for an overlap (its bug 105329).
std::string Quoted(const std::string& text) {
  std::string quoted(1, '"');
  quoted.append(ShownText(text)).push_back('"');
  return quoted;
}

// The drives this machine has, as the drive check names them.
std::string DrivesHere() {
  std::string letters;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (machine::DriveExists(letter)) letters.push_back(letter);
  }
  if (letters.size() == 1) return "only " + letters + " is";
  std::string list = "the drives are ";
  for (size_t i = 0; i < letters.size(); ++i) {
    if (i > 0) list += i + 1 == letters.size() ? " and " : ", ";
    list.push_back(letters[i]);
  }
  return list;
}

// A book's directory as the launch's lines 1 and 2 reach it: on its own drive, from the root.
std::string OnItsDrive(const std::string& drive, const std::string& directory) {
  std::string path = drive.empty() ? drive : drive + ':';
  return path.append(1, '\\').append(directory);
}

// What the launch of a configured book meets on this machine.
std::string HostFault(int record, const std::array<std::optional<std::string>, 4>& slot) {
  if (!slot[1] || !slot[2] || !slot[3]) return "";
  const std::string& drive = *slot[1];
  const bool namesADrive = drive.empty() || (drive.size() == 1 && machine::DriveExists(drive[0]));
  if (record % 4 == 1 && !namesADrive)
    return Quoted(drive) + " is no drive of this machine (" + DrivesHere() + ")";
  // Without a drive of its own the book is looked for on the current one.
  const std::string& on = namesADrive ? drive : std::string();
  if (record % 4 == 2 && !machine::DirectoryExists(OnItsDrive(on, *slot[2]))) {
    return Quoted(*slot[2]) + " does not exist on this machine";
  }
  const std::optional<std::string> directory = HostDirectory(on, *slot[2]);
  if (record % 4 != 3 || !directory) return "";
  const std::string missing = MissingCommand(*slot[3], *directory);
  if (missing.empty()) return "";
  // Of a line of several commands, the one missing is named, in the shelf's letters
  // where they hold it.
  std::string name = missing;
  machine::Utf8ToText(missing, name);
  const bool one = CommandNames(machine::TextToUtf8(*slot[3])).size() == 1;
  return Quoted(*slot[3]) + ": " + (one ? "" : Quoted(name) + ": ") +
         "no such command or program on PATH";
}

}  // namespace

int Check() {
  RequireShelf();
  int faults = 0;
  auto report = [&](const std::string& where, const std::string& what) {
    std::cout << where << ": " << what << '\n';
    ++faults;
  };
  ShelfFile shelf(machine::FileAccess::Read, shelfName);
  if (const int64_t length = ShelfLength(); length > kMaxFileLength) {
    report(shelfName, std::to_string(length) + " bytes, longer than " +
                          std::to_string(kLastRecord) + " records");
  }
  // A record that cannot be read holds its error in place of its text.
  std::array<std::optional<std::string>, kLastRecord + 1> texts;
  std::array<std::string, kLastRecord + 1> unread;
  for (int record = 1; record <= kLastRecord; ++record) {
    try {
      texts[record] = shelf.ReadRecord(record);
    } catch (const machine::ProgramError& error) {
      unread[record] = error.message;
    }
  }
  shelf.Close();
  for (int record = 1; record <= kLastRecord; ++record) {
    if (!texts[record]) {
      report(RecordName(record), unread[record]);
      continue;
    }
    std::string fault = TextFault(record, *texts[record]);
    if (fault.empty() && record >= NameRecord(1)) {
      const int first = record / 4 * 4;
      const auto set = [&](int r) { return texts[r] && !texts[r]->empty(); };
      const bool configured = set(first) || set(first + 3);
      if (configured) {
        fault =
            HostFault(record, {texts[first], texts[first + 1], texts[first + 2], texts[first + 3]});
      }
    }
    if (!fault.empty()) report(RecordName(record), fault);
    // Said, but no fault: TomeRack does not trip over it.
    if (const std::string note = record == kHomeDirRecord ? HomeDirectoryNote() : "";
        fault.empty() && !note.empty()) {
      std::cout << RecordName(record) << ": " << note << '\n';
    }
  }
  return faults == 0 ? kSuccess : kShelfError;
}
