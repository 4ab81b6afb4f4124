// SPDX-License-Identifier: GPL-2.0-or-later
// Date and time of day, from the backend's clock.
#pragma once

#include <cstdint>
#include <string>

namespace machine {

std::string DateText();  // "mm-dd-yyyy"
std::string TimeText();  // "hh:mm:ss", 24-hour

// Monotonic microseconds for timing; the local time as the backend gives it.
int64_t Now();
// When the wall clock shows its next second (monotonic microseconds).
int64_t NextSecond();

}  // namespace machine
