// SPDX-License-Identifier: GPL-2.0-or-later
#include "panels/showtime.h"

#include <array>
#include <string>
#include <string_view>

#include "time/clock.h"
#include "video/screen.h"

namespace {

struct Greeting {
  int lastHour;
  std::string_view text;
};

// Each greeting from the end of the one before up to its last hour. The two shorter
// texts stand one column in, centred on "Good Afternoon".
constexpr std::array<Greeting, 3> kGreetings{{
    {11, " Good Morning "},
    {17, "Good Afternoon"},
    {23, " Good Evening "},
}};

constexpr int kNoon = 12;
// The longest time line, " 12:00:00  PM": shorter ones are padded to it, so that a
// line that loses a digit at 13:00 leaves no stale character behind.
constexpr size_t kTimeWidth = 13;

}  // namespace

void SHOWTIME(const int16_t& row, const int16_t& column, const int16_t& clockColour,
              const int16_t& morningColour, const int16_t& afternoonColour,
              const int16_t& eveningColour) {
  const std::string time = machine::TimeText();
  int hour = std::stoi(time.substr(0, time.find(':')));
  const std::string suffix = hour >= kNoon ? "PM" : "AM";

  const std::array<int16_t, 3> colours{morningColour, afternoonColour, eveningColour};
  size_t greeting = 0;
  while (hour > kGreetings[greeting].lastHour) ++greeting;
  machine::SetTextColour(colours[greeting]);
  machine::Locate(row, column);
  machine::Print(kGreetings[greeting].text, true);

  if (hour > kNoon) hour -= kNoon;
  // Appended piece by piece: GCC 12 at -O3 sees a false overlap in " " + std::string.
  std::string line(1, ' ');
  line.append(std::to_string(hour)).append(time, time.size() - 6).append("  ").append(suffix);
  line.resize(kTimeWidth, ' ');
  machine::SetTextColour(clockColour);
  machine::Locate(row + 1, column);
  machine::Print(line, true);
}
