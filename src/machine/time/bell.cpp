// SPDX-License-Identifier: GPL-2.0-or-later
#include "time/bell.h"

#include <cstddef>

namespace machine {

namespace {
constexpr int kToneHertz = 800;
constexpr int kToneMillis = 150;
constexpr int16_t kLoudness = 4000;
}  // namespace

std::vector<int16_t> BellTone() {
  std::vector<int16_t> samples(kBellSampleRate * kToneMillis / 1000);
  for (size_t i = 0; i < samples.size(); ++i) {
    const bool high = i * 2 * kToneHertz / kBellSampleRate % 2 == 0;
    samples[i] = high ? kLoudness : static_cast<int16_t>(-kLoudness);
  }
  return samples;
}

}  // namespace machine
