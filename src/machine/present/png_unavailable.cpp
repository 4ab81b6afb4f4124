// SPDX-License-Identifier: GPL-2.0-or-later
// A build without libpng, as for Windows, writes no pictures: the headless runner's
// shot refuses with "cannot write".
#include "present/png.h"

namespace machine {

bool WritePng(const Picture&, const std::string&) {
  return false;
}

}  // namespace machine
