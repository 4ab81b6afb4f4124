// SPDX-License-Identifier: GPL-2.0-or-later
// The launch: QUIRDEX.BAT runs the book's program and brings TomeRack back.
#include "command/handover.h"
#include "console/console.h"
#include "control/tomerack.h"
#include "dos/dos.h"
#include "input/bios.h"
#include "input/mouse.h"
#include "picture/monitor.h"
#include "runtime/program.h"
#include "runtime/speech.h"
#include "shelffile/shelffile.h"
#include "time/timer.h"

namespace {

// The keyboard buffer holds fifteen keys: fourteen characters and the carriage return.
constexpr size_t kStuffedCharacters = 14;

// A line break inside a field would give the batch file lines the book never asked for.
constexpr MonitorMessage kLineBreak{{" This book's", " entries hold", " a line break"}};
// The interpreter's own words for a drive or directory that is not there.
constexpr MonitorMessage kNoDrive{{" Invalid drive", " specification", ""}};
constexpr MonitorMessage kNoDirectory{{" Invalid", " directory", ""}};

struct Book {
  std::string homeDrive, homeDir, name, drive, directory, command;
  machine::FileTrust trust;  // of the opening the fields were read from
};

bool BreaksLines(const std::string& field) {
  return field.find_first_of("\r\n") != std::string::npos;
}

// A drive field is one letter, or empty for the drive in force, as a book never
// configured has it; anything else would reach the shell on line 1.
bool NamesADrive(const std::string& drive) {
  return drive.empty() || (drive.size() == 1 && machine::DriveExists(drive[0]));
}

// Records 1 and 2 no longer name the directory this run started in (another program
// wrote them, as an import of another shelf's records does): lines 4 and 5 would bring
// the batch file back to another shelf. The next start writes them anew.
constexpr MonitorMessage kHomeChanged{{" Records 1, 2", " changed since", " the start"}};

// A command is handed to the host's shell as a string that ends at its first zero byte:
// the shell would run less than the book holds.
constexpr MonitorMessage kZeroByte{{" This book's", " command holds", " a zero byte"}};

// The directory the program started in was removed, or its way in taken away: no batch
// file can come back to it, and the shelf file went with it.
constexpr MonitorMessage kHomeGone{{" Directory is", " gone: start", " TomeRack anew"}};

// Books from a shelf file that another user wrote or could replace would run that user's
// commands as ours.
constexpr MonitorMessage kForeignFile{{" Shelf file is", " another", " user's"}};
constexpr MonitorMessage kOpenFile{{" Others can", " write the", " shelf file"}};
constexpr MonitorMessage kLinkedFile{{" Shelf file", " has other", " names"}};
constexpr MonitorMessage kForeignDirectory{{" Directory is", " another", " user's"}};
constexpr MonitorMessage kOpenDirectory{{" Others can", " write its", " directory"}};

const MonitorMessage* Distrust(machine::ShelfTrust trust) {
  switch (trust) {
    case machine::ShelfTrust::ForeignFile:
      return &kForeignFile;
    case machine::ShelfTrust::OpenFile:
      return &kOpenFile;
    case machine::ShelfTrust::LinkedFile:
      return &kLinkedFile;
    case machine::ShelfTrust::ForeignDirectory:
      return &kForeignDirectory;
    case machine::ShelfTrust::OpenDirectory:
      return &kOpenDirectory;
    case machine::ShelfTrust::Trusted:
      break;
  }
  return nullptr;
}

// Why the batch file could not run the book where it asks and come back, or nothing.
const MonitorMessage* Refusal(const Book& book) {
  if (HomeRefusal) return HomeRefusal;
  if (const MonitorMessage* distrust = Distrust(book.trust.Judge(kShelfFileName))) {
    return distrust;
  }
  if (book.homeDrive != HomeDrive || book.homeDir != HomeDir) return &kHomeChanged;
  for (const std::string* field :
       {&book.homeDrive, &book.homeDir, &book.drive, &book.directory, &book.command}) {
    if (BreaksLines(*field)) return &kLineBreak;
  }
  if (book.command.find('\0') != std::string::npos) return &kZeroByte;
  if (!NamesADrive(book.drive)) return &kNoDrive;
  // Looked for on the book's drive, where line 1 has gone when line 2 changes to it.
  std::string directory = book.drive;
  if (!directory.empty()) directory += ':';
  directory.append(1, '\\').append(book.directory);
  if (!machine::DirectoryExists(directory)) return &kNoDirectory;
  return nullptr;
}

// The book cannot be started: say so in the monitor, then go on waiting at the shelf.
void RefuseBook(const MonitorMessage& message) {
  ShowMessageAWhile(message);
  MAKESELECTION();
  machine::MouseShow();
}

// Said as the run ends, before the book's command starts: it may print nothing for long.
void TellStarting(int16_t book) {
  ShelfFile shelf(machine::FileAccess::Read);
  const std::string name = shelf.ReadRecord(NameRecord(book));
  shelf.Close();
  machine::Tell("Starting " + (name.empty() ? "book " + std::to_string(book) : name));
}

Book ReadBook(int16_t book) {
  ShelfFile shelf(machine::FileAccess::Read);
  Book fields;
  fields.homeDrive = shelf.ReadRecord(kHomeDriveRecord);
  fields.homeDir = shelf.ReadRecord(kHomeDirRecord);
  // For the console's title where it has one.
  fields.name = shelf.ReadRecord(NameRecord(book));
  fields.drive = shelf.ReadRecord(DriveRecord(book));
  fields.directory = shelf.ReadRecord(DirectoryRecord(book));
  fields.command = shelf.ReadRecord(CommandRecord(book));
  fields.trust = shelf.Trust();
  shelf.Close();
  return fields;
}

}  // namespace

void LAUNCH(int16_t number) {
  machine::MouseHide();
  machine::CheckPoint();
  if (std::string gone; !machine::ReturnToHeldDirectory(gone)) {
    machine::Warn("the directory TomeRack started in, " + gone +
                  ", is gone: no book starts until TomeRack is started again elsewhere");
    RefuseBook(kHomeGone);
    return;
  }
  const Book book = ReadBook(number);
  machine::CheckPoint();
  if (const MonitorMessage* refusal = Refusal(book)) {
    RefuseBook(*refusal);
    return;
  }

  machine::console::NameNextCommand(book.name);
  machine::LaunchBatch batch(kBatchFileName);
  batch.WriteLine("@" + book.drive + ":");
  batch.WriteLine("@CD\\" + book.directory);
  batch.WriteCommand("@" + book.command);
  batch.WriteLine("@" + book.homeDrive + ":");
  batch.WriteReturn("@CD" + book.homeDir);
  batch.WriteLine("TOMERACK.EXE");
  batch.Close();
  machine::CheckPoint();
  if (machine::Speaking()) TellStarting(number);

  KEYSTUFF(kBatchFileName);
  machine::End();
}

void KEYSTUFF(const std::string& text) {
  const std::string keys = text.substr(0, kStuffedCharacters) + '\r';
  const auto length = static_cast<uint8_t>(keys.size());
  machine::Poke(machine::kKeyboardHead, machine::kFirstSlotOffset);
  machine::Poke(machine::kKeyboardTail,
                static_cast<uint8_t>(machine::kFirstSlotOffset + 2 * length));
  for (size_t i = 1; i <= keys.size(); ++i) {
    machine::Poke(static_cast<uint32_t>(1052 + 2 * i), static_cast<uint8_t>(keys[i - 1]));
  }
}
