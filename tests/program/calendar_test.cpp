// SPDX-License-Identifier: GPL-2.0-or-later
// Runs on Windows too.
#include "panels/calendar.h"

#include <chrono>
#include <cstdio>

#include "text_screen_fixture.h"

namespace {

constexpr int kFrameColour = 6;

class CalendarTest : public TextScreenTest {
 protected:
  void SetUp() override {
    TextScreenTest::SetUp();
    LOADMONTHTABLE();
  }

  // Draws the month with the clock on the given day of it.
  static void Draw(int year, int month, int today) {
    sim::SetClock(month, today, year, 12, 0, 0);
    CALENDAR(static_cast<int16_t>(year), static_cast<int16_t>(month));
  }

  // The weekday of the 1st and the days of the month, as <chrono> counts them.
  static std::pair<int, int> Chrono(int year, int month) {
    using namespace std::chrono;
    const year_month ym{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)}};
    const weekday first{sys_days{ym / 1}};
    const unsigned days = static_cast<unsigned>(year_month_day_last{ym / last}.day());
    return {static_cast<int>(first.c_encoding()), static_cast<int>(days)};
  }

  // The week row and the two cells where day d stands in the panel.
  static std::pair<int, int> Place(int firstWeekday, int day) {
    int cell = firstWeekday + day - 1;
    if (cell >= 35) cell -= 35;  // a sixth week stands before the 1st
    return {5 + cell / 7, 58 + 3 * (cell % 7)};
  }

  static void ExpectDays(int year, int month, int today) {
    const auto [firstWeekday, days] = Chrono(year, month);
    for (int day = 1; day <= days; ++day) {
      const auto [row, column] = Place(firstWeekday, day);
      char number[12];
      std::snprintf(number, sizeof number, "%2d ", day);
      EXPECT_EQ(Text(row, column, 3), number) << "day " << day;
      EXPECT_EQ(Foreground(row, column + 1), day == today ? 14 : 7) << "day " << day;
    }
  }

  static void ExpectFrame() {
    const std::string doubleLine(22, '\xCD');
    EXPECT_EQ(Text(1, 56, 24), "\xC9" + doubleLine + "\xBB");
    EXPECT_EQ(Text(3, 56, 24), "\xBA" + std::string(22, '\xC4') + "\xBA");
    EXPECT_EQ(Text(10, 56, 24), "\xC8" + doubleLine + "\xBC");
    for (int row = 2; row <= 9; ++row) {
      EXPECT_EQ(Cell(row, 56).character, 0xBA) << "row " << row;
      EXPECT_EQ(Cell(row, 79).character, 0xBA) << "row " << row;
    }
    for (int row : {1, 3, 10}) {
      for (int column = 56; column <= 79; ++column)
        EXPECT_EQ(Foreground(row, column), kFrameColour);
    }
    for (int row = 2; row <= 9; ++row) {
      EXPECT_EQ(Foreground(row, 56), kFrameColour);
      EXPECT_EQ(Foreground(row, 79), kFrameColour);
    }
  }
};

TEST_F(CalendarTest, MonthTableHoldsTheTwelveMonths) {
  EXPECT_EQ(std::string(MonthTable[1].name, 9), "January  ");
  EXPECT_EQ(std::string(MonthTable[5].name, 9), "May      ");
  EXPECT_EQ(std::string(MonthTable[9].name, 9), "September");
  EXPECT_EQ(MonthTable[2].days, 28);
  int total = 0;
  for (int m = 1; m <= 12; ++m) total += MonthTable[m].days;
  EXPECT_EQ(total, 365);
}

TEST_F(CalendarTest, LeapYearIsMinusOneOrZero) {
  const std::pair<int16_t, int16_t> cases[] = {{1899, 0}, {1900, 0},  {1996, -1}, {2000, -1},
                                               {2023, 0}, {2024, -1}, {2100, 0}};
  for (const auto& [year, leap] : cases) EXPECT_EQ(LEAPYEAR(year), leap) << year;
}

TEST_F(CalendarTest, MonthInfoAgreesWithChronoFrom1899To2100) {
  for (int16_t year = 1899; year <= 2100; ++year) {
    for (int16_t month = 1; month <= 12; ++month) {
      int16_t firstWeekday = -1;
      int16_t days = -1;
      MONTHINFO(year, month, firstWeekday, days);
      const auto [chronoFirst, chronoDays] = Chrono(year, month);
      ASSERT_EQ(firstWeekday, chronoFirst) << year << '-' << month;
      ASSERT_EQ(days, chronoDays) << year << '-' << month;
    }
  }
}

struct TitleCase {
  int year, month;
  int column;
};

TEST_F(CalendarTest, TitleIsCentredBetweenTheBars) {
  const TitleCase cases[] = {{1996, 9, 61}, {1996, 1, 62}, {2023, 12, 62}, {1996, 3, 63},
                             {1996, 8, 63}, {1996, 5, 64}, {1996, 7, 64}};
  for (const TitleCase& c : cases) {
    SetUp();
    machine::SetTextColour(3);
    Draw(c.year, c.month, 1);
    std::string name(MonthTable[c.month].name, 9);
    name.erase(name.find_last_not_of(' ') + 1);
    const std::string title = name + ", " + std::to_string(c.year);
    EXPECT_EQ(Text(2, c.column, title.size()), title);
    EXPECT_EQ(Text(2, 57, c.column - 57), std::string(1, '\xFF') + std::string(c.column - 58, ' '));
    EXPECT_EQ(Foreground(2, c.column), 3) << "the colour in force at the start";
    EXPECT_EQ(Text(4, 57, 22), " Su  M Tu  W Th  F Sa ");
    EXPECT_EQ(Foreground(4, 58), 3);
  }
}

TEST_F(CalendarTest, MonthStartingOnSunday) {
  Draw(2023, 10, 17);
  EXPECT_EQ(Text(5, 58, 2), " 1");
  ExpectDays(2023, 10, 17);
  ExpectFrame();
}

TEST_F(CalendarTest, MonthStartingOnSaturdayHasOnlyThe1stInTheFirstWeek) {
  Draw(2020, 2, 1);
  EXPECT_EQ(Text(5, 57, 19), std::string(19, ' '));
  EXPECT_EQ(Text(5, 76, 2), " 1");
  ExpectDays(2020, 2, 1);
  ExpectFrame();
}

TEST_F(CalendarTest, SixthWeekStandsBeforeThe1stAndTheFrameStaysWhole) {
  Draw(2023, 12, 31);
  EXPECT_EQ(Text(5, 58, 18), "31 " + std::string(12, ' ') + " 1 ");
  ExpectDays(2023, 12, 31);
  ExpectFrame();

  SetUp();
  Draw(2026, 8, 30);
  EXPECT_EQ(Text(5, 58, 21), "30 31 " + std::string(12, ' ') + " 1 ");
  ExpectDays(2026, 8, 30);
  ExpectFrame();

  SetUp();
  Draw(2024, 3, 5);
  ExpectDays(2024, 3, 5);
  ExpectFrame();
}

TEST_F(CalendarTest, FebruaryFromSundayLeavesTheLastWeekRowBlank) {
  Draw(2015, 2, 28);
  ExpectDays(2015, 2, 28);
  EXPECT_EQ(Text(9, 58, 21), std::string(21, '\xFF'));
  ExpectFrame();
}

TEST_F(CalendarTest, TodayIsYellowWhereverItFalls) {
  for (int today : {1, 9, 30}) {
    SetUp();
    Draw(2023, 9, today);
    ExpectDays(2023, 9, today);
  }
}

TEST_F(CalendarTest, RelockDueIsTakenBeforeThePanelIsDrawn) {
  Fill('.');
  RelockDue();
  EXPECT_THROW(Draw(2023, 12, 1), machine::TimerEvent);
  EXPECT_EQ(Text(1, 56, 24), std::string(24, '.'));
}

}  // namespace
