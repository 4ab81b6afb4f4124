// The program's start: where it was started from, the month table and the date.
#include <charconv>

#include "control/tomerack.h"
#include "panels/calendar.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "shelffile/shelffile.h"

std::string HomeDrive;
std::string HomeDir;
int16_t StartYear = 0;
int16_t StartMonth = 0;
std::string AccessCode;

namespace {

// The number a text starts with, as BASIC's VAL reads it.
int16_t LeadingNumber(std::string_view text) {
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return static_cast<int16_t>(value);
}

}  // namespace

void TOMERACK() {
  HomeDrive = std::string(1, static_cast<char>('A' + platform::CurrentDrive()));
  std::string directory;
  HomeDir = platform::CurrentDirectory(0, directory) ? "\\" + directory : "";

  ShelfFile shelf(platform::FileAccess::Write);
  shelf.WriteRecord(kHomeDriveRecord, HomeDrive);
  shelf.WriteRecord(kHomeDirRecord, HomeDir);
  shelf.Close();

  LOADMONTHTABLE();
  const std::string date = platform::DateText();
  StartYear = LeadingNumber(std::string_view(date).substr(date.size() - 4));
  StartMonth = LeadingNumber(date);
  GATESTART();
}
