// SPDX-License-Identifier: GPL-2.0-or-later
// The part of the BIOS data area the system uses, at its real addresses.
//
//   041A  word  keyboard buffer head: offset from segment 0040 of the next key to read
//   041C  word  keyboard buffer tail: offset from segment 0040 of the next free slot
//   041E  16 slots of two bytes, up to 043D: character byte, then scan-code byte
//
// The buffer is empty when head equals tail and full when advancing the tail by one
// slot would meet the head, so its sixteen slots hold fifteen keys.
#pragma once

#include <cstdint>

namespace machine {

inline constexpr uint32_t kBiosDataArea = 0x0400;
inline constexpr uint32_t kBiosDataAreaEnd = 0x0500;
inline constexpr uint32_t kKeyboardHead = 0x041A;
inline constexpr uint32_t kKeyboardTail = 0x041C;
inline constexpr uint32_t kKeyboardStart = 0x041E;
inline constexpr uint32_t kKeyboardEnd = 0x043E;
inline constexpr uint16_t kBiosSegment = 0x0040;
inline constexpr uint16_t kFirstSlotOffset = kKeyboardStart - kBiosSegment * 16;  // 30
inline constexpr uint16_t kEndOffset = kKeyboardEnd - kBiosSegment * 16;          // 62

// Memory outside the data area reads as 0 and ignores writes.
uint8_t Peek(uint32_t address);
void Poke(uint32_t address, uint8_t value);
uint16_t PeekWord(uint32_t address);
void PokeWord(uint32_t address, uint16_t value);

// The data area as DOS leaves it at power-on: an empty keyboard buffer.
void ResetBiosDataArea();

}  // namespace machine
