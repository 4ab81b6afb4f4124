// SPDX-License-Identifier: GPL-2.0-or-later
#include "panels/calendar.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "time/clock.h"
#include "time/timer.h"
#include "video/screen.h"

std::array<Month, 13> MonthTable;

namespace {

struct MonthPair {
  std::string_view name;
  int16_t days;
};

// The months as the program start loads them, January first.
constexpr std::array<MonthPair, 12> kMonthPairs{{
    {"January", 31},
    {"February", 28},
    {"March", 31},
    {"April", 30},
    {"May", 31},
    {"June", 30},
    {"July", 31},
    {"August", 31},
    {"September", 30},
    {"October", 31},
    {"November", 30},
    {"December", 31},
}};

// The day count starts on Sunday, 1 January of this year.
constexpr int16_t kFirstYear = 1899;
constexpr int16_t kDaysInWeek = 7;

// The panel's text cells.
constexpr int kTopRow = 1;
constexpr int kTitleRow = 2;
constexpr int kSeparatorRow = 3;
constexpr int kHeaderRow = 4;
constexpr int kFirstWeekRow = 5;
constexpr int kWeekRows = 5;
constexpr int kLastWeekRow = kFirstWeekRow + kWeekRows - 1;
constexpr int kBottomRow = 10;
constexpr int kLeftBar = 56;
constexpr int kRightBar = 79;
constexpr int kInterior = 57;
constexpr int kInteriorWidth = kRightBar - kInterior;  // 22
constexpr int kTitleStart = 58;
constexpr int kTitleCentre = 138;  // twice the column the title is centred on
constexpr int kSundayColumn = 58;
constexpr int kDayWidth = 3;
constexpr int kLastDayColumn = 77;  // a cursor beyond it has just printed a Saturday

constexpr int kDayColour = 7;
constexpr int kTodayColour = 14;
constexpr int kFrameColour = 6;

constexpr char kBlankGlyph = '\xFF';
constexpr char kDoubleDownRight = '\xC9';
constexpr char kDoubleDownLeft = '\xBB';
constexpr char kDoubleUpRight = '\xC8';
constexpr char kDoubleUpLeft = '\xBC';
constexpr char kDoubleHorizontal = '\xCD';
constexpr char kDoubleVertical = '\xBA';
constexpr char kSingleHorizontal = '\xC4';

constexpr std::string_view kHeader = " Su  M Tu  W Th  F Sa ";

std::string Run(char glyph) {
  return std::string(kInteriorWidth, glyph);
}

std::string Title(const int16_t& year, const int16_t& month) {
  const Month& entry = MonthTable[month];
  std::string name(entry.name, sizeof entry.name);
  name.erase(name.find_last_not_of(' ') + 1);
  return name + ", " + std::to_string(year);
}

// The day of the month in the date text "mm-dd-yyyy": the number between the dashes.
int DayOfToday() {
  const std::string date = machine::DateText();
  const size_t dash = date.find('-');
  return std::stoi(date.substr(dash + 1, date.find('-', dash + 1) - dash - 1));
}

void BlankInterior() {
  for (int row : {kTitleRow, kLastWeekRow}) {
    machine::Locate(row, kInterior);
    machine::Print(Run(kBlankGlyph), true);
  }
}

void PrintTitle(const int16_t& year, const int16_t& month) {
  const std::string title = Title(year, month);
  machine::Locate(kTitleRow, kTitleStart);
  machine::PrintTab((kTitleCentre - static_cast<int>(title.size())) / 2);
  machine::Print(title, true);
}

void PrintHeader() {
  machine::Locate(kHeaderRow, kInterior);
  machine::Print(kHeader, true);
}

// The days in weeks from Sunday to Saturday. Five week rows fit inside the frame: the
// days a sixth week would need go to the free cells at the start of the first week, as
// printed calendars show them, so that the bottom frame line does not cover them.
void PrintDays(int16_t firstWeekday, int16_t days) {
  machine::LocateRow(kFirstWeekRow);
  machine::PrintTab(kSundayColumn + kDayWidth * firstWeekday);
  const int today = DayOfToday();
  for (int day = 1; day <= days; ++day) {
    machine::CheckPoint();
    machine::SetTextColour(day == today ? kTodayColour : kDayColour);
    machine::PrintUsing("## ", day);
    if (machine::CursorColumn() <= kLastDayColumn) continue;
    if (firstWeekday + day == kWeekRows * kDaysInWeek && day < days) {
      machine::Locate(kFirstWeekRow, kSundayColumn);
    } else {
      machine::PrintTab(kSundayColumn);
    }
  }
}

void PrintBars(int row) {
  for (int column : {kLeftBar, kRightBar}) {
    machine::Locate(row, column);
    machine::Print(std::string(1, kDoubleVertical), true);
  }
}

void PrintLine(int row, char left, char run, char right) {
  machine::Locate(row, kLeftBar);
  machine::Print(left + Run(run) + right, true);
}

void PrintFrame() {
  machine::SetTextColour(kFrameColour);
  PrintLine(kTopRow, kDoubleDownRight, kDoubleHorizontal, kDoubleDownLeft);
  machine::CheckPoint();
  PrintBars(kTitleRow);
  machine::CheckPoint();
  PrintLine(kSeparatorRow, kDoubleVertical, kSingleHorizontal, kDoubleVertical);
  for (int row = kHeaderRow; row <= kLastWeekRow; ++row) {
    machine::CheckPoint();
    PrintBars(row);
  }
  machine::CheckPoint();
  PrintLine(kBottomRow, kDoubleUpRight, kDoubleHorizontal, kDoubleUpLeft);
}

}  // namespace

void LOADMONTHTABLE() {
  for (size_t month = 1; month <= kMonthPairs.size(); ++month) {
    const MonthPair& pair = kMonthPairs[month - 1];
    Month& entry = MonthTable[month];
    std::memset(entry.name, ' ', sizeof entry.name);
    std::copy(pair.name.begin(), pair.name.end(), entry.name);
    entry.days = pair.days;
  }
}

int16_t LEAPYEAR(const int16_t& year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? -1 : 0;
}

void MONTHINFO(const int16_t& year, const int16_t& month, int16_t& firstWeekday, int16_t& days) {
  int16_t total = 0;
  // A year of 366 days moves the weekday on by two, one of 365 days by one.
  for (int16_t y = kFirstYear; y < year; ++y)
    total = static_cast<int16_t>(total + (LEAPYEAR(y) ? 2 : 1));
  for (int16_t m = 1; m < month; ++m) total = static_cast<int16_t>(total + MonthTable[m].days);
  days = MonthTable[month].days;
  if (LEAPYEAR(year)) {
    if (month > 2) ++total;
    if (month == 2) ++days;
  }
  firstWeekday = static_cast<int16_t>(total % kDaysInWeek);
}

void CALENDAR(const int16_t& year, const int16_t& month) {
  int16_t firstWeekday = 0;
  int16_t days = 0;
  MONTHINFO(year, month, firstWeekday, days);
  machine::CheckPoint();
  BlankInterior();
  machine::CheckPoint();
  PrintTitle(year, month);
  machine::CheckPoint();
  PrintHeader();
  machine::CheckPoint();
  PrintDays(firstWeekday, days);
  machine::CheckPoint();
  PrintFrame();
}
