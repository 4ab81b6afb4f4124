// SPDX-License-Identifier: GPL-2.0-or-later
// The program's start: where it was started from, the month table and the date.
#include <charconv>

#include "control/tomerack.h"
#include "dos/dos.h"
#include "panels/calendar.h"
#include "runtime/access.h"
#include "runtime/program.h"
#include "runtime/speech.h"
#include "shelffile/shelffile.h"
#include "time/clock.h"
#include "video/codepage.h"

std::string HomeDrive;
std::string HomeDir;
const MonitorMessage* HomeRefusal = nullptr;
int16_t StartYear = 0;
int16_t StartMonth = 0;
std::string AccessCode;

namespace {

using machine::DirectoryFault;

// The number a text starts with, as BASIC's VAL reads it.
int16_t LeadingNumber(std::string_view text) {
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return static_cast<int16_t>(value);
}

struct HomeFault {
  MonitorMessage message;
  const char* why;  // for standard error
};

constexpr HomeFault kUnreadable{{{" TomeRack's", " directory is", " unreadable"}},
                                "the host reports no current directory"};
constexpr HomeFault kTooLong{{{" TomeRack's", " directory is", " too long"}},
                             "its DOS form is longer than record 2 holds"};
constexpr HomeFault kBadCharacter{{{" TomeRack's", " directory has", " a bad letter"}},
                                  "a name holds a backslash or a control character"};
constexpr HomeFault kNoCodePage{{{" TomeRack's", " directory is", " not DOS text"}},
                                "a name holds a character code page 437 cannot write"};
constexpr HomeFault kTrailingBlank{{{" TomeRack's", " directory", " ends in blank"}},
                                   "it ends in a blank, which the CD line drops"};

const HomeFault* PlatformFault(DirectoryFault fault) {
  switch (fault) {
    case DirectoryFault::None:
      return nullptr;
    case DirectoryFault::TooLong:
      return &kTooLong;
    case DirectoryFault::Backslash:
      return &kBadCharacter;
    case DirectoryFault::NoCodePage:
      return &kNoCodePage;
    case DirectoryFault::Unreadable:
      break;
  }
  return &kUnreadable;
}

// Why the batch file's "@CD" line would not bring a launch back: its text does not name
// the directory, or the interpreter drops the blank the name ends in.
const HomeFault* CdLineFault(DirectoryFault fault, const std::string& directory) {
  if (fault != DirectoryFault::None) return PlatformFault(fault);
  if (!directory.empty() && (directory.back() == ' ' || directory.back() == '\t')) {
    return &kTrailingBlank;
  }
  return nullptr;
}

// Record 2 holds the directory's DOS form, or as close a form as code page 437 and the
// record can hold. The way back is the directory held, whatever its name: only a session
// that could not hold it depends on the "@CD" line's text.
void TakeHomeDirectory() {
  std::string directory;
  DirectoryFault fault;
  const bool known = machine::CurrentDirectory(0, directory, fault);
  HomeDir = known ? "\\" + directory : "";
  const HomeFault* home = machine::HoldsDirectory() ? nullptr : CdLineFault(fault, directory);
  HomeRefusal = home ? &home->message : nullptr;
  if (home) {
    machine::Warn(std::string("no book will start from this directory: ") + home->why +
                  ", so the batch file could not come back to it");
  } else if (known && fault != DirectoryFault::None) {
    machine::Warn("record 2 holds \"" + machine::TextToUtf8(HomeDir) +
                  "\", not the directory's name: " + PlatformFault(fault)->why +
                  "; the books come back to the directory itself");
  }
}

}  // namespace

void TOMERACK() {
  HomeDrive = std::string(1, static_cast<char>('A' + machine::CurrentDrive()));
  TakeHomeDirectory();

  // A run or an import killed while it wrote leaves its draft behind.
  machine::RemoveStaleDrafts(kShelfFileName);
  machine::RemoveStaleDrafts(kBatchFileName);
  ShelfFile shelf(machine::FileAccess::Write);
  shelf.WriteRecord(kHomeDriveRecord, HomeDrive);
  shelf.WriteRecord(kHomeDirRecord, HomeDir);
  shelf.Close();

  // A run after a place was chosen is a return to the shelf; the place itself is said
  // as the frame comes back to it.
  if (machine::Speaking() && machine::KeptPlace() != 0) machine::Tell("Back at the shelf");

  LOADMONTHTABLE();
  const std::string date = machine::DateText();
  StartYear = LeadingNumber(std::string_view(date).substr(date.size() - 4));
  StartMonth = LeadingNumber(date);
  GATESTART();
}
