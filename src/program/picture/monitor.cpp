// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture/monitor.h"

#include <iterator>

#include "input/keyboard.h"
#include "input/mouse.h"
#include "keys/keynav.h"
#include "panels/lcp.h"
#include "panels/showtime.h"
#include "picture/p12vga.h"
#include "runtime/access.h"
#include "runtime/program.h"
#include "time/clock.h"
#include "time/timer.h"

namespace {

// How long a message stands in the monitor, unless a key is pressed.
constexpr int64_t kMessageMicros = 3'000'000;

// The message stands for its time, or until a key, which it takes. It is a waiting loop
// like the shelf's: the clock goes on and the relock is taken when it falls due. Presses
// made meanwhile were meant for the message, not for the shelf under it.
void StandAWhile() {
  const int64_t end = machine::Now() + kMessageMicros;
  while (machine::Now() < end) {
    machine::CheckPoint();
    ShowRoomClock();
    if (!machine::Inkey().empty()) break;
    machine::Idle(end);
  }
  machine::MousePresses(machine::Button::Left);
  machine::MousePresses(machine::Button::Right);
}

}  // namespace

void WIPEMONITOR() {
  for (int16_t row : {16, 18, 20}) {
    LCP(row, 36, 9, kWipe);
    machine::CheckPoint();
  }
}

void MAKESELECTION() {
  if (machine::KeysOn()) return ShowPlace();
  P12VGA("Make Slection", 275, 273, 0, 9);
  CORNERFIX();
}

void ShowMessageAWhile(const MonitorMessage& message) {
  WIPEMONITOR();
  for (size_t line = 0; line < std::size(kMonitorLines); ++line) {
    P12VGA(message.lines[line], kMonitorX, kMonitorLines[line], 0, 9);
  }
  CORNERFIX();
  StandAWhile();
  WIPEMONITOR();
}
