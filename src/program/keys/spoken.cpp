// SPDX-License-Identifier: GPL-2.0-or-later
#include "keys/spoken.h"

#include "picture/monitor.h"
#include "runtime/speech.h"
#include "spines/spinetable.h"

namespace {

// The monitor's light blue screen, where every message stands in upright letters.
constexpr Rect kMonitorScreen{271, 231, 399, 332};
constexpr int16_t kUpright = 9;
// Mode 9 puts the first character one cell to the right of the anchor.
constexpr int16_t kFirstCell = 8;

// Standard error, where the reason goes too, is seen by nobody when the menu started us.
// (No letter of the first line reaches below it, where the monitor's wipe does not.)
constexpr MonitorMessage kNoSpeaker{{" No voice:", " the speaker", " cannot start"}};

}  // namespace

void TellMonitor(const std::string& text, int16_t x, int16_t y, int16_t mode) {
  if (mode == kUpright && kMonitorScreen.Contains(x + kFirstCell, y)) machine::Tell(text);
}

bool ShowSpeakerMissing() {
  if (!machine::TakeSpeakerMissing()) return false;
  ShowMessageAWhile(kNoSpeaker);
  return true;
}
