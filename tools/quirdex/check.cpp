// check: reads every record and reports, one a line, what TomeRack would trip over.
#include <iostream>
#include <string>

#include "bookslot.h"
#include "image.h"
#include "platform/program.h"
#include "quirdex.h"
#include "shelffile/accesscode.h"

namespace {

constexpr unsigned char kFirstPrintable = ' ';
constexpr unsigned char kDelete = 127;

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

std::string Fault(int record, const std::string& text) {
  if (record == kAccessCodeRecord) {
    return OpensTheGate(text) ? "" : "not one key: the access gate can never open";
  }
  const size_t at = FirstControl(text);
  if (at == 0) return "";
  return "control character " + std::to_string(static_cast<unsigned char>(text[at - 1])) +
         " at byte " + std::to_string(at);
}

}  // namespace

int Check() {
  RequireShelf();
  int faults = 0;
  auto report = [&](const std::string& where, const std::string& what) {
    std::cout << where << ": " << what << '\n';
    ++faults;
  };
  ShelfFile shelf(platform::FileAccess::Read, shelfName);
  if (const int64_t length = ShelfLength(); length > kMaxFileLength) {
    report(shelfName, std::to_string(length) + " bytes, longer than " +
                          std::to_string(kLastRecord) + " records");
  }
  for (int record = 1; record <= kLastRecord; ++record) {
    try {
      const std::string fault = Fault(record, shelf.ReadRecord(record));
      if (!fault.empty()) report(RecordName(record), fault);
    } catch (const platform::ProgramError& error) {
      report(RecordName(record), error.message);
    }
  }
  shelf.Close();
  return faults == 0 ? kSuccess : kShelfError;
}
