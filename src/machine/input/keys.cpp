// SPDX-License-Identifier: GPL-2.0-or-later
#include "input/keys.h"

#include <array>

namespace machine {

namespace {

// What the BIOS stores for each named key: the character (0 for an extended key) and
// the scan code.
constexpr std::array<NamedKey, 31> kNamedKeys{{
    {"Enter", {13, 0x1C}},    {"Esc", {27, 0x01}},       {"Tab", {9, 0x0F}},
    {"Backspace", {8, 0x0E}}, {"Space", {32, 0x39}},     {"Left", {0, 0x4B}},
    {"Right", {0, 0x4D}},     {"Up", {0, 0x48}},         {"Down", {0, 0x50}},
    {"Home", {0, 0x47}},      {"End", {0, 0x4F}},        {"Ins", {0, 0x52}},
    {"Del", {0, 0x53}},       {"PgUp", {0, 0x49}},       {"PgDn", {0, 0x51}},
    {"F1", {0, 0x3B}},        {"F2", {0, 0x3C}},         {"F3", {0, 0x3D}},
    {"F4", {0, 0x3E}},        {"F5", {0, 0x3F}},         {"F6", {0, 0x40}},
    {"F7", {0, 0x41}},        {"F8", {0, 0x42}},         {"F9", {0, 0x43}},
    {"F10", {0, 0x44}},       {"F11", {0, 0x85}},        {"F12", {0, 0x86}},
    {"Ctrl+Left", {0, 0x73}}, {"Ctrl+Right", {0, 0x74}}, {"Ctrl+End", {0, 0x75}},
    {"Ctrl+Home", {0, 0x77}},
}};

// The scan code of each printable character on a US keyboard, from the space (32) on.
constexpr std::array<uint8_t, 95> kCharacterScans{
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,
};

constexpr std::string_view kCtrl = "Ctrl+";

}  // namespace

std::optional<Key> KeyByName(std::string_view name) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.name == name) return named.key;
  }
  // Ctrl with a letter: the letter's control code (1 to 26) and the letter's scan code.
  if (name.size() == kCtrl.size() + 1 && name.starts_with(kCtrl)) {
    const char letter = name.back();
    if (letter >= 'A' && letter <= 'Z') {
      return Key{static_cast<uint8_t>(letter - 'A' + 1), KeyOfCharacter(letter).scan};
    }
  }
  return std::nullopt;
}

bool IsOneKey(std::string_view text) {
  if (text.size() == 1) return text[0] != '\0';
  if (text.size() != 2 || text[0] != '\0') return false;
  const auto scan = static_cast<uint8_t>(text[1]);
  if (scan == 0) return true;
  for (const NamedKey& named : kNamedKeys) {
    if (named.key.character == 0 && named.key.scan == scan) return true;
  }
  return false;
}

Key KeyOfCharacter(uint8_t character) {
  if (character < 32 || character > 126) return {character, 0};
  return {character, kCharacterScans[character - 32]};
}

}  // namespace machine
