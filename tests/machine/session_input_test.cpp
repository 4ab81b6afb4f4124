// SPDX-License-Identifier: GPL-2.0-or-later
// Where the backend's input goes: to the session of the latest power-on while it lasts,
// to the session before it again after its end, and nowhere once none is left, where a
// wait says so rather than reach a console that is gone.
#include <gtest/gtest.h>

#include "backend.h"
#include "input/keyboard.h"
#include "runtime/session.h"
#include "sim/script.h"

namespace {

TEST(SessionInput, TheSessionBeforeTakesTheInputAgainAfterALaterOneEnds) {
  const machine::Session first;
  { const machine::Session second; }
  sim::LoadScript(sim::ParseScript("key x\n"));
  backend::WaitForInput(-1);
  EXPECT_EQ(machine::Inkey(), "x");
}

TEST(SessionInputDeathTest, AWaitAfterTheLastSessionEndedSaysSoAndAborts) {
  { const machine::Session ended; }
  EXPECT_DEATH(backend::WaitForInput(-1), "WaitForInput called with no session powered on");
  EXPECT_DEATH(backend::Present(), "Present called with no session powered on");
}

}  // namespace
