// SPDX-License-Identifier: GPL-2.0-or-later
// Messages in the monitor's light blue screen, shared by the selection loop, the launch
// and the configuration editor.
#pragma once

#include <cstdint>
#include <string>

// Fourteen full blocks in the monitor's light blue wipe one message line.
inline const std::string kWipe(14, '\xDB');

// Where the pixel font draws the monitor's message lines: their left edge, and the top of
// each of the three lines.
inline constexpr int16_t kMonitorX = 269;
inline constexpr int16_t kMonitorLines[3] = {242, 273, 304};

// A message line holds 13 characters after the blank at the window's left edge.
inline constexpr size_t kMonitorLetters = 13;

// Three lines of a message, drawn where the gate's prompt stands.
struct MonitorMessage {
  const char* lines[3];
};

// Paints the three message lines (text rows 16, 18 and 20, columns 36-49) light blue.
void WIPEMONITOR();
// The words that stand in the monitor for the whole selection loop.
void MAKESELECTION();
// The message in the monitor for three seconds or until a key, then the monitor wiped.
void ShowMessageAWhile(const MonitorMessage& message);
