// SPDX-License-Identifier: GPL-2.0-or-later
#include "input/keyboard.h"

#include "backend.h"
#include "input/bios.h"
#include "runtime/program.h"
#include "time/clock.h"

namespace machine {

namespace {

uint16_t NextSlot(uint16_t offset) {
  offset = static_cast<uint16_t>(offset + 2);
  return offset >= kEndOffset ? kFirstSlotOffset : offset;
}

uint32_t SlotAddress(uint16_t offset) {
  return kBiosSegment * 16u + offset;
}

// The number typed on the keypad while Alt is held; the BIOS keeps it modulo 256.
struct AltEntry {
  bool held = false;
  int digits = 0;
  uint8_t value = 0;
  bool byModifier = false;  // held by the modifier state alone, no Alt key down
};
AltEntry altEntry;

}  // namespace

bool AddKey(Key key) {
  const uint16_t tail = PeekWord(kKeyboardTail);
  const uint16_t next = NextSlot(tail);
  if (next == PeekWord(kKeyboardHead)) {
    backend::Beep();
    return false;
  }
  Poke(SlotAddress(tail), key.character);
  Poke(SlotAddress(tail) + 1, key.scan);
  PokeWord(kKeyboardTail, next);
  return true;
}

bool KeyWaiting() {
  return PeekWord(kKeyboardHead) != PeekWord(kKeyboardTail);
}

bool TakeKey(Key& key) {
  const uint16_t head = PeekWord(kKeyboardHead);
  if (head == PeekWord(kKeyboardTail)) return false;
  key = {Peek(SlotAddress(head)), Peek(SlotAddress(head) + 1)};
  PokeWord(kKeyboardHead, NextSlot(head));
  return true;
}

std::string Inkey() {
  Key key;
  if (!TakeKey(key)) return {};
  // The enhanced keyboard marks its grey keys with E0; a character typed as Alt+224 has no scan
  // code.
  const bool extended = key.character == 0 || (key.character == 0xE0 && key.scan != 0);
  if (extended) return std::string{'\0', static_cast<char>(key.scan)};
  return std::string(1, static_cast<char>(key.character));
}

void DropKeys() {
  PokeWord(kKeyboardHead, PeekWord(kKeyboardTail));
}

void WaitForKey() {
  while (!KeyWaiting()) Idle();
}

void Pause(double seconds) {
  const int64_t end = Now() + static_cast<int64_t>(seconds * 1e6);
  while (!KeyWaiting() && Now() < end) Idle(end);
}

void AltDown() {
  altEntry = {true, 0, 0, false};
}

void AltKeypadDigit(int digit) {
  if (!altEntry.held) return;
  altEntry.value = static_cast<uint8_t>(altEntry.value * 10 + digit);
  ++altEntry.digits;
}

void AltUp() {
  if (altEntry.held && altEntry.digits > 0) AddKey({altEntry.value, 0});
  altEntry = {};
}

bool AltHeld() {
  return altEntry.held;
}

void FollowAltModifier(bool held) {
  if (held && !altEntry.held) {
    altEntry = {true, 0, 0, true};
  } else if (!held && altEntry.byModifier) {
    AltUp();
  }
}

void ResetKeyboard() {
  altEntry = {};
}

}  // namespace machine
