// SPDX-License-Identifier: GPL-2.0-or-later
// A hold on Windows has no door: a second start says that the shelf is open.
#include "host.h"

namespace host {

void AnswerKnocks(Answer) {}

void DeclineKnock() {}

bool KnockAtHolder(const std::string&, bool*) {
  return false;
}

}  // namespace host
