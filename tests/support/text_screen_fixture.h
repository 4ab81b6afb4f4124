// SPDX-License-Identifier: GPL-2.0-or-later
// Tests of the text panels, run on the text screen (mode C) where each cell's character
// and attribute can be read back, with the virtual clock and no script.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "control/tomerack.h"
#include "runtime/program.h"
#include "runtime/session.h"
#include "sim/clock.h"
#include "sim/script.h"
#include "sim/sim.h"
#include "time/timer.h"
#include "video/screen.h"

class TextScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::ResetClock();
    sim::LoadScript({});
  }

  static const machine::TextCell& Cell(int row, int column) {
    return machine::screen.cells[static_cast<size_t>(row - 1) * machine::kTextColumns + column - 1];
  }

  // The characters of n cells from (row, column) on, wrapping at column 80.
  static std::string Text(int row, int column, size_t n) {
    std::string text;
    for (size_t i = 0; i < n; ++i) {
      const int cell = (row - 1) * machine::kTextColumns + column - 1 + static_cast<int>(i);
      text += static_cast<char>(machine::screen.cells[static_cast<size_t>(cell)].character);
    }
    return text;
  }

  static int Foreground(int row, int column) { return Cell(row, column).attribute & 0x0F; }

  // Fills every cell with a character, to see which cells a routine writes.
  static void Fill(char c) {
    for (machine::TextCell& cell : machine::screen.cells) cell.character = static_cast<uint8_t>(c);
  }

  // The relock timer armed, with its period already over: the next check point takes it.
  static void RelockDue() {
    machine::TimerEnable();
    machine::TimerArm(kRelockSeconds, [] {});
    sim::Advance(kRelockSeconds + 1);
  }

  // The test's session, from power-on: the script's input goes to it.
  machine::Session session_;
};
