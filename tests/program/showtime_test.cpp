// SPDX-License-Identifier: GPL-2.0-or-later
// Runs on Windows too.
#include "panels/showtime.h"

#include "text_screen_fixture.h"

namespace {

constexpr int kRow = 20;
constexpr int kColumn = 65;

class ShowtimeTest : public TextScreenTest {
 protected:
  static void Show(int hour, int minute, int second) {
    sim::SetClock(7, 4, 1996, hour, minute, second);
    SHOWTIME(kRow, kColumn, 7, 5, 4, 8);
  }
};

struct TimeCase {
  int hour, minute, second;
  std::string greeting;  // columns 65-78
  int greetingColour;
  std::string time;  // columns 65-77
};

TEST_F(ShowtimeTest, GreetingAndHourFollowTheTimeOfDay) {
  const TimeCase cases[] = {
      {0, 30, 0, " Good Morning ", 5, " 0:30:00  AM "},
      {9, 5, 7, " Good Morning ", 5, " 9:05:07  AM "},
      {11, 59, 59, " Good Morning ", 5, " 11:59:59  AM"},
      {12, 0, 0, "Good Afternoon", 4, " 12:00:00  PM"},
      {13, 0, 0, "Good Afternoon", 4, " 1:00:00  PM "},
      {17, 59, 59, "Good Afternoon", 4, " 5:59:59  PM "},
      {18, 0, 0, " Good Evening ", 8, " 6:00:00  PM "},
      {23, 59, 59, " Good Evening ", 8, " 11:59:59  PM"},
  };
  for (const TimeCase& c : cases) {
    SetUp();
    Fill('#');
    Show(c.hour, c.minute, c.second);
    const std::string at = std::to_string(c.hour) + ":" + std::to_string(c.minute);
    EXPECT_EQ(Text(kRow, kColumn - 1, 16), "#" + c.greeting + "#") << at;
    EXPECT_EQ(Text(kRow + 1, kColumn - 1, 15), "#" + c.time + "#") << at;
    const int textColumn = c.greeting[0] == ' ' ? kColumn + 1 : kColumn;
    EXPECT_EQ(Foreground(kRow, textColumn), c.greetingColour) << at;
    EXPECT_EQ(Foreground(kRow + 1, kColumn + 1), 7) << at;
    EXPECT_EQ(machine::screen.foreground, 7) << at;
  }
}

TEST_F(ShowtimeTest, ShorterTextsLeaveNoStaleCells) {
  Show(17, 59, 59);
  Show(18, 0, 0);
  EXPECT_EQ(Text(kRow, kColumn, 14), " Good Evening ");
  Show(12, 59, 59);
  Show(13, 0, 0);
  EXPECT_EQ(Text(kRow + 1, kColumn, 13), " 1:00:00  PM ");
}

TEST_F(ShowtimeTest, RelockDueDoesNotInterruptTheClock) {
  RelockDue();
  EXPECT_NO_THROW(SHOWTIME(kRow, kColumn, 7, 5, 4, 8));
  EXPECT_THROW(machine::CheckPoint(), machine::TimerEvent);
}

}  // namespace
