// SPDX-License-Identifier: GPL-2.0-or-later
#include "control/tomerack.h"
#include "sim/sim.h"

int main(int argc, char** argv) {
  return sim::Main(argc, argv, TOMERACK);
}
