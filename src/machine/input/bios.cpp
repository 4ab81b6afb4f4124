// SPDX-License-Identifier: GPL-2.0-or-later
#include "input/bios.h"

#include <array>

namespace machine {

namespace {
// The BIOS data area, 0400-04FF.
std::array<uint8_t, kBiosDataAreaEnd - kBiosDataArea> dataArea{};

bool InDataArea(uint32_t address) {
  return address >= kBiosDataArea && address < kBiosDataAreaEnd;
}
}  // namespace

uint8_t Peek(uint32_t address) {
  return InDataArea(address) ? dataArea[address - kBiosDataArea] : 0;
}

void Poke(uint32_t address, uint8_t value) {
  if (InDataArea(address)) dataArea[address - kBiosDataArea] = value;
}

uint16_t PeekWord(uint32_t address) {
  return static_cast<uint16_t>(Peek(address) | Peek(address + 1) << 8);
}

void PokeWord(uint32_t address, uint16_t value) {
  Poke(address, static_cast<uint8_t>(value & 0xFF));
  Poke(address + 1, static_cast<uint8_t>(value >> 8));
}

void ResetBiosDataArea() {
  dataArea.fill(0);
  PokeWord(kKeyboardHead, kFirstSlotOffset);
  PokeWord(kKeyboardTail, kFirstSlotOffset);
}

}  // namespace machine
