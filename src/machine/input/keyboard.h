// SPDX-License-Identifier: GPL-2.0-or-later
// Keys: the BIOS keyboard buffer and what reads it.
#pragma once

#include <cstdint>
#include <string>

namespace machine {

// A key as the BIOS stores it: the character (0 for an extended key) and the scan code.
struct Key {
  uint8_t character;
  uint8_t scan;
};

// Puts a key at the tail of the buffer; false, and a bell, when the buffer is full.
bool AddKey(Key key);
// Takes the key at the head of the buffer; false when it is empty.
bool TakeKey(Key& key);
bool KeyWaiting();

// Reads one key without waiting: the empty text, one character, or code 0 and the
// scan code for an extended key. The key is consumed.
std::string Inkey();

// Empties the buffer: keys typed where nothing read them never act later.
void DropKeys();

// Waits until a key is in the buffer, without taking it.
void WaitForKey();

// Pause for the given seconds or until a key is pressed; the key stays waiting.
void Pause(double seconds);

// Alt held while a decimal number is typed on the numeric keypad: the number is
// collected and its character is put into the buffer when Alt is released.
// The backends call these whatever the state of NumLock.
void AltDown();
void AltKeypadDigit(int digit);
void AltUp();
bool AltHeld();
// Alt as the keyboard's modifier state, for keyboards that hold Alt without an Alt key
// going down (on-screen keyboards, a Wayland keyboard setting its modifiers alone): Alt
// held by the state is down, and up again when the state lets it go, as a key; an Alt
// key's own down and up take it over.
void FollowAltModifier(bool held);

// Forgets a half-typed Alt number, as at power-on.
void ResetKeyboard();

}  // namespace machine
