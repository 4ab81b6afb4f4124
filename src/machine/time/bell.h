// SPDX-License-Identifier: GPL-2.0-or-later
// The bell's sound, whatever plays it: the PC speaker's short square-wave tone.
#pragma once

#include <cstdint>
#include <vector>

namespace machine {

inline constexpr int kBellSampleRate = 22050;

// The tone as 16-bit mono samples at kBellSampleRate.
std::vector<int16_t> BellTone();

}  // namespace machine
