// SPDX-License-Identifier: GPL-2.0-or-later
// The bytes the console's terminal sends for every key and modifier the window can give,
// against what Debian's xterm (its Meta sending Escape) sends for the same keys.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/console.h"
#include "console/terminal.h"

namespace {

using machine::console::kAlt;
using machine::console::kCtrl;
using machine::console::kShift;

class ConsoleKeysTest : public testing::Test {
 protected:
  void SetUp() override {
    terminal_.Connect([this](std::string_view bytes) { sent_.append(bytes); });
    terminal_.Feed(
        "\x1b"
        "c");
    sent_.clear();
  }

  std::string Key(std::string_view name, int modifiers) {
    sent_.clear();
    EXPECT_TRUE(terminal_.SendKey(name, modifiers)) << name;
    return sent_;
  }
  std::string Character(char32_t character, int modifiers) {
    sent_.clear();
    terminal_.SendCharacter(character, modifiers);
    return sent_;
  }

  machine::console::Terminal terminal_;
  std::string sent_;
};

TEST_F(ConsoleKeysTest, KeysWithoutTextSendXtermsSequences) {
  const struct {
    const char* name;
    int modifiers;
    std::string_view bytes;
  } cases[] = {
      {"Up", 0, "\x1b[A"},
      {"Up", kShift, "\x1b[1;2A"},
      {"Up", kAlt, "\x1b[1;3A"},
      {"Up", kCtrl, "\x1b[1;5A"},
      {"Up", kShift | kAlt | kCtrl, "\x1b[1;8A"},
      {"Down", 0, "\x1b[B"},
      {"Right", 0, "\x1b[C"},
      {"Left", kCtrl, "\x1b[1;5D"},
      {"Home", 0, "\x1b[H"},
      {"Home", kCtrl, "\x1b[1;5H"},
      {"End", 0, "\x1b[F"},
      {"Ins", 0, "\x1b[2~"},
      {"Del", 0, "\x1b[3~"},
      {"Del", kShift, "\x1b[3;2~"},
      {"PgUp", 0, "\x1b[5~"},
      {"PgDn", kCtrl, "\x1b[6;5~"},
      {"F1", 0, "\x1bOP"},
      {"F1", kShift, "\x1b[1;2P"},
      {"F4", kCtrl, "\x1b[1;5S"},
      {"F5", 0, "\x1b[15~"},
      {"F5", kCtrl, "\x1b[15;5~"},
      {"F11", 0, "\x1b[23~"},
      {"F12", kAlt, "\x1b[24;3~"},
      {"Enter", 0, "\r"},
      {"Enter", kCtrl, "\r"},
      {"Enter", kShift, "\r"},
      {"Tab", 0, "\t"},
      {"Tab", kShift, "\x1b[Z"},
      {"Tab", kCtrl, "\t"},
      {"Tab", kCtrl | kShift, "\x1b[Z"},
      {"Tab", kAlt, "\x1b\t"},
      {"Tab", kCtrl | kAlt, "\x1b\t"},
      {"Backspace", 0, "\x7f"},
      {"Backspace", kShift, "\x7f"},
      {"Backspace", kCtrl, "\b"},
      {"Backspace", kAlt, "\x1b\x7f"},
      {"Esc", 0, "\x1b"},
      {"Esc", kCtrl, "\x1b"},
      {"Esc", kAlt, "\x1b\x1b"},
      {"Space", 0, " "},
      {"Space", kShift, " "},
      {"Space", kCtrl, std::string_view("\0", 1)},
      {"Space", kAlt, "\x1b "},
      {"Ctrl+C", 0, "\x03"},
      {"Ctrl+Left", 0, "\x1b[1;5D"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Key(c.name, c.modifiers), c.bytes) << c.name << " with " << c.modifiers;
  }
}

TEST_F(ConsoleKeysTest, CharactersWithCtrlAndAltSendXtermsBytes) {
  const struct {
    char32_t character;  // as the key types it, Shift applied
    int modifiers;
    std::string_view bytes;
  } cases[] = {
      {'a', kCtrl, "\x01"},
      {'A', kCtrl | kShift, "\x01"},
      {'z', kCtrl, "\x1a"},
      {'i', kCtrl, "\t"},
      {'m', kCtrl, "\r"},
      {'a', kCtrl | kAlt, "\x1b\x01"},
      {'[', kCtrl, "\x1b"},
      {'[', kCtrl | kAlt, "\x1b\x1b"},
      {'\\', kCtrl, "\x1c"},
      {']', kCtrl, "\x1d"},
      {'^', kCtrl | kShift, "\x1e"},
      {'_', kCtrl | kShift, "\x1f"},
      {'/', kCtrl, "\x1f"},
      {'?', kCtrl | kShift, "\x7f"},
      {'@', kCtrl | kShift, std::string_view("\0", 1)},
      {'`', kCtrl, std::string_view("\0", 1)},
      {'2', kCtrl, std::string_view("\0", 1)},
      {'3', kCtrl, "\x1b"},
      {'4', kCtrl, "\x1c"},
      {'5', kCtrl, "\x1d"},
      {'6', kCtrl, "\x1e"},
      {'7', kCtrl, "\x1f"},
      {'8', kCtrl, "\x7f"},
      {'1', kCtrl, "1"},
      {'-', kCtrl, "-"},
      {'.', kCtrl, "."},
      {'\'', kCtrl, "'"},
      {'x', kAlt, "\x1bx"},
      {'X', kAlt | kShift, "\x1bX"},
      {'>', kAlt | kShift, "\x1b>"},
      {'<', kAlt | kShift, "\x1b<"},
      {U'\u00e9', kAlt, "\x1b\xc3\xa9"},  // é
      {U'\u00e9', 0, "\xc3\xa9"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Character(c.character, c.modifiers), c.bytes)
        << static_cast<uint32_t>(c.character) << " with " << c.modifiers;
  }
}

TEST_F(ConsoleKeysTest, CursorKeysFollowTheApplicationsMode) {
  terminal_.Feed("\x1b[?1h");
  EXPECT_EQ(Key("Up", 0), "\x1bOA");
  EXPECT_EQ(Key("Home", 0), "\x1bOH");
  terminal_.Feed("\x1b[?1l");
  EXPECT_EQ(Key("Up", 0), "\x1b[A");
}

}  // namespace
