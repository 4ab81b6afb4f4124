// SPDX-License-Identifier: GPL-2.0-or-later
// Runs on Windows too.
#include "time/timer.h"

#include <gtest/gtest.h>

#include "sim/clock.h"
#include "sim/sim.h"
#include "time/clock.h"

namespace {

int relocks = 0;
void CountRelock() {
  ++relocks;
}

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::ResetClock();
    machine::ResetTimer();
    relocks = 0;
  }
  // A check point; true when it took the timer's event (and ran its handler).
  static bool Taken() {
    try {
      machine::CheckPoint();
    } catch (const machine::TimerEvent&) {
      machine::TakeTimerEvent()();
      return true;
    }
    return false;
  }
  static bool EnableDelivers() {
    try {
      machine::TimerEnable();
    } catch (const machine::TimerEvent&) {
      return true;
    }
    return false;
  }
  static void StartRelockTimer() {
    machine::TimerEnable();
    machine::TimerArm(180, CountRelock);
  }
};

TEST_F(TimerTest, PeriodOfThreeMinutesIs3276Ticks) {
  EXPECT_EQ(machine::TicksOfSeconds(180), 3276);
  StartRelockTimer();
  // 3276 ticks at 1193182 / 65536 per second are 179.934 seconds.
  sim::Advance(179.93);
  EXPECT_FALSE(Taken());
  sim::Advance(0.01);
  EXPECT_TRUE(Taken());
  EXPECT_EQ(relocks, 1);
}

TEST_F(TimerTest, DueTimeIsTheFirstMicrosecondOfThePeriodEnd) {
  StartRelockTimer();
  const int64_t due = machine::TimerDue();
  sim::Advance((due - 1 - machine::Now()) / 1e6);
  EXPECT_FALSE(Taken());
  sim::Advance(1e-6);
  EXPECT_TRUE(Taken());
}

TEST_F(TimerTest, OffUntilEnabledAndArmed) {
  sim::Advance(1000);
  EXPECT_FALSE(Taken());
  EXPECT_EQ(machine::TimerDue(), -1);
}

TEST_F(TimerTest, HeldTimerRemembersPeriodEndsAsOne) {
  StartRelockTimer();
  sim::Advance(180);
  EXPECT_TRUE(Taken());
  // Held while the handler runs: two more period ends pass, remembered as one.
  sim::Advance(400);
  EXPECT_FALSE(Taken());
  EXPECT_EQ(machine::TimerDue(), -1);
  EXPECT_TRUE(EnableDelivers());
  EXPECT_FALSE(EnableDelivers());
}

TEST_F(TimerTest, EnableWithNothingRememberedDeliversNothing) {
  StartRelockTimer();
  sim::Advance(180);
  EXPECT_TRUE(Taken());
  sim::Advance(100);
  EXPECT_FALSE(EnableDelivers());
  machine::TimerArm(180, CountRelock);
  sim::Advance(179);
  EXPECT_FALSE(Taken());
}

TEST_F(TimerTest, ArmingRestartsTheCount) {
  StartRelockTimer();
  sim::Advance(170);
  machine::TimerArm(180, CountRelock);
  sim::Advance(170);
  EXPECT_FALSE(Taken());
  sim::Advance(10);
  EXPECT_TRUE(Taken());
}

TEST_F(TimerTest, MonthsOfRunningKeepTheNextPeriodEndInReach) {
  StartRelockTimer();
  sim::Advance(400.0 * 86400);
  EXPECT_TRUE(Taken());
  EXPECT_FALSE(EnableDelivers());
  const int64_t due = machine::TimerDue();
  EXPECT_GT(due, machine::Now());
  EXPECT_LE(due, machine::Now() + 180'000'000);
}

}  // namespace
