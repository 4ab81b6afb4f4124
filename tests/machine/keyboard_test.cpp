// SPDX-License-Identifier: GPL-2.0-or-later
// Runs on Windows too.
#include "input/keyboard.h"

#include <gtest/gtest.h>

#include "control/tomerack.h"
#include "input/bios.h"
#include "input/keys.h"
#include "runtime/session.h"

namespace {

class KeyboardTest : public ::testing::Test {
 protected:
  machine::Session session_;
};

TEST_F(KeyboardTest, SixteenSlotsHoldFifteenKeys) {
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(machine::AddKey({static_cast<uint8_t>('a' + i), 0}));
  EXPECT_FALSE(machine::AddKey({'z', 0}));
  for (int i = 0; i < 15; ++i)
    EXPECT_EQ(machine::Inkey(), std::string(1, static_cast<char>('a' + i)));
  EXPECT_EQ(machine::Inkey(), "");
}

TEST_F(KeyboardTest, HeadAndTailWrapAroundTheSlots) {
  for (int round = 0; round < 40; ++round) {
    const auto letter = static_cast<uint8_t>('a' + round % 26);
    ASSERT_TRUE(machine::AddKey({letter, 0x10}));
    ASSERT_TRUE(machine::AddKey({letter, 0x10}));
    EXPECT_EQ(machine::Inkey(), std::string(1, static_cast<char>(letter)));
    machine::Inkey();
    const uint16_t head = machine::PeekWord(machine::kKeyboardHead);
    EXPECT_GE(head, 30);
    EXPECT_LT(head, 62);
    EXPECT_EQ(head % 2, 0);
  }
}

TEST_F(KeyboardTest, InkeyGivesExtendedKeysAsZeroAndScanCode) {
  struct Case {
    machine::Key key;
    std::string text;
  } cases[] = {
      {*machine::KeyByName("Left"), std::string{'\0', '\x4B'}},
      {*machine::KeyByName("F12"), std::string{'\0', '\x86'}},
      {{0xE0, 0x48}, std::string{'\0', '\x48'}},  // the grey Up key
      {{0xE0, 0}, "\xE0"},                        // Alt+224
      {*machine::KeyByName("Esc"), "\x1B"},
      {machine::KeyOfCharacter('A'), "A"},
  };
  for (const Case& c : cases) {
    machine::AddKey(c.key);
    EXPECT_EQ(machine::Inkey(), c.text);
  }
}

TEST_F(KeyboardTest, AltAndKeypadDigitsGiveOneCharacterOnRelease) {
  struct Case {
    std::vector<int> digits;
    std::string text;
  } cases[] = {
      {{6, 5}, "A"},
      {{0, 6, 5}, "A"},
      {{2, 5, 5}, "\xFF"},
      {{3, 2, 1}, "A"},
      {{0}, std::string(2, '\0')},  // code 0 reads like an extended key
      {{}, ""},
  };
  for (const Case& c : cases) {
    machine::AltDown();
    for (int d : c.digits) {
      machine::AltKeypadDigit(d);
      EXPECT_FALSE(machine::KeyWaiting());
    }
    machine::AltUp();
    EXPECT_EQ(machine::Inkey(), c.text);
    EXPECT_FALSE(machine::KeyWaiting());
  }
}

// The access code's rule: a text is one key exactly when some key read gives it.
TEST_F(KeyboardTest, IsOneKeyHoldsForWhatTheKeysGiveAndNothingElse) {
  std::vector<std::string> given;
  for (int number = 0; number < 256; ++number) {
    machine::AltDown();
    for (const char digit : std::to_string(number)) machine::AltKeypadDigit(digit - '0');
    machine::AltUp();
    given.push_back(machine::Inkey());
  }
  for (const char* name : {"Enter", "Esc", "Tab", "Left", "Del", "F1", "F12", "Ctrl+Home"}) {
    machine::AddKey(*machine::KeyByName(name));
    given.push_back(machine::Inkey());
  }
  machine::AddKey(machine::KeyOfCharacter('q'));
  given.push_back(machine::Inkey());
  for (const std::string& text : given) EXPECT_TRUE(machine::IsOneKey(text)) << text.size();

  const std::string noKey[] = {"",
                               "ab",
                               std::string(1, '\0'),
                               std::string{'\0', '\x01'},
                               std::string{'\0', '\x3B', '\n'},
                               std::string{'\0', '\xFF'},
                               std::string{'A', '\x3B'}};
  for (const std::string& text : noKey) EXPECT_FALSE(machine::IsOneKey(text)) << text;
}

// Alt as the modifier state alone spells a code as the Alt key does; an Alt key held with
// it keeps its own down and up.
TEST_F(KeyboardTest, AltAsModifierStateSpellsCodesAsTheKeyDoes) {
  enum Step { kKeyDown, kKeyUp, kStateHeld, kStateFree };
  struct Case {
    const char* what;
    std::vector<int> steps;  // a Step, or a keypad digit as 10 + the digit
    std::string text;
  } cases[] = {
      {"state alone", {kStateHeld, 16, 15, kStateFree}, "A"},
      {"state alone, no digits", {kStateHeld, kStateFree}, ""},
      {"state held on", {kStateHeld, 16, kStateHeld, 15, kStateFree}, "A"},
      {"the key, the state free (right Alt)", {kKeyDown, kStateFree, 16, 15, kKeyUp}, "A"},
      {"the key, the state held", {kKeyDown, kStateHeld, 16, 15, kStateFree, kKeyUp}, "A"},
      {"the key after the state", {kStateHeld, 19, kKeyDown, 16, 15, kStateFree, kKeyUp}, "A"},
      {"digits after the state let go", {kStateHeld, kStateFree, 16, 15}, ""},
  };
  for (const Case& c : cases) {
    for (const int step : c.steps) {
      EXPECT_FALSE(machine::KeyWaiting()) << c.what;
      switch (step) {
        case kKeyDown:
          machine::AltDown();
          break;
        case kKeyUp:
          machine::AltUp();
          break;
        case kStateHeld:
        case kStateFree:
          machine::FollowAltModifier(step == kStateHeld);
          break;
        default:
          machine::AltKeypadDigit(step - 10);
      }
    }
    EXPECT_EQ(machine::Inkey(), c.text) << c.what;
    EXPECT_FALSE(machine::KeyWaiting()) << c.what;
  }
}

TEST_F(KeyboardTest, KeypadDigitsWithoutAltAreNotCollected) {
  machine::AltKeypadDigit(6);
  machine::AltUp();
  EXPECT_FALSE(machine::KeyWaiting());
}

TEST(KeystuffTest, WritesLowBytesAndCharactersOnly) {
  struct Case {
    std::string text;
    uint8_t tail;
    std::string keys;
  } cases[] = {
      {"QUIRDEX.BAT", 54, "QUIRDEX.BAT\r"},
      {"ABCDEFGHIJKLMNOPQRST", 60, "ABCDEFGHIJKLMN\r"},
      {"", 32, "\r"},
  };
  for (const Case& c : cases) {
    const machine::Session session;
    machine::Poke(0x041F, 0x77);  // a scan byte KEYSTUFF must leave alone
    machine::Poke(0x041B, 0x00);
    KEYSTUFF(c.text);
    EXPECT_EQ(machine::Peek(0x041A), 30);
    EXPECT_EQ(machine::Peek(0x041C), c.tail);
    EXPECT_EQ(machine::Peek(0x041F), 0x77);
    for (size_t i = 0; i < c.keys.size(); ++i) {
      EXPECT_EQ(machine::Peek(static_cast<uint32_t>(0x041E + 2 * i)),
                static_cast<uint8_t>(c.keys[i]));
    }
    std::string read;
    for (std::string key; !(key = machine::Inkey()).empty();) read += key;
    EXPECT_EQ(read, c.keys);
  }
}

}  // namespace
