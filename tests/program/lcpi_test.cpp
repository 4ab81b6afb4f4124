// SPDX-License-Identifier: GPL-2.0-or-later
// Runs on Windows too.
#include "panels/lcpi.h"

#include <vector>

#include "input/keyboard.h"
#include "input/keys.h"
#include "text_screen_fixture.h"

namespace {

// Keys for the buffer: a key's name ("Home", "Ctrl+Left") or a text typed as its characters.
void Press(const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    if (const auto named = machine::KeyByName(key)) {
      ASSERT_TRUE(machine::AddKey(*named)) << key;
      continue;
    }
    for (char c : key)
      ASSERT_TRUE(machine::AddKey(machine::KeyOfCharacter(static_cast<uint8_t>(c))));
  }
}

void PressLine(std::vector<std::string> keys) {
  keys.push_back("Enter");
  Press(keys);
}

class LcpiTest : public TextScreenTest {
 protected:
  // The answer LCPI gives at (10, 5) in colour 9 for the keys and Enter.
  static std::string Answer(const std::vector<std::string>& keys,
                            machine::Echo echo = machine::Echo::Characters) {
    PressLine(keys);
    std::string answer = "unset";
    LCPI(10, 5, 9, answer, echo);
    return answer;
  }
};

struct ParseCase {
  std::string line;
  bool accepted;
  std::string answer;
};

TEST(ParseAnswer, TakesTheAnswerOrRefusesTheLine) {
  const ParseCase cases[] = {
      {"", true, ""},
      {"    ", true, ""},
      {"  abc  ", true, "abc"},
      {"\t\n abc", true, "abc"},
      {"abc\t", true, "abc\t"},
      {"a b  c", true, "a b  c"},
      {"a\"b", true, "a\"b"},
      {"\"a, b\"", true, "a, b"},
      {"  \" a \"   ", true, " a "},
      {"\"open, to the end ", true, "open, to the end "},
      {"\"\"", true, ""},
      {"\"", true, ""},
      {"a,b", false, ""},
      {",", false, ""},
      {"abc,", false, ""},
      {"abc ,  ", false, ""},
      {"\"a\"b", false, ""},
      {"\"a\",b", false, ""},
      {"\"a\"\t", false, ""},
  };
  for (const ParseCase& c : cases) {
    std::string answer = "unchanged";
    EXPECT_EQ(ParseAnswer(c.line, answer), c.accepted) << '[' << c.line << ']';
    EXPECT_EQ(answer, c.accepted ? c.answer : "unchanged") << '[' << c.line << ']';
  }
}

struct EditCase {
  std::vector<std::string> keys;  // Enter follows
  std::string line;
};

TEST_F(LcpiTest, EditorKeysShapeTheLine) {
  const EditCase cases[] = {
      {{"abc"}, "abc"},
      {{"abc", "Home", "X"}, "Xbc"},
      {{"abc", "Home", "Ins", "X"}, "Xabc"},
      {{"abc", "Home", "Ins", "Ins", "X"}, "Xbc"},
      {{"abc", "Home", "Ins", "Right", "X"}, "aXc"},
      {{"abcd", "Home", "Ins", "Del", "XY"}, "XYbcd"},
      {{"abc", "Home", "Left", "X"}, "Xbc"},
      {{"abc", "Left", "Backspace"}, "ac"},
      {{"abc", "Home", "Backspace"}, "bc"},
      {{"abc", "Backspace", "Backspace"}, "a"},
      {{"Backspace", "Del"}, ""},
      {{"abc", "Home", "Del"}, "bc"},
      {{"abc", "End", "Del"}, "abc"},
      {{"abc", "Right", "Right", "d"}, "abc  d"},
      {{"abc", "Home", "End", "d"}, "abcd"},
      {{"abcdef", "Home", "Right", "Right", "Ctrl+End"}, "ab"},
      {{"one two", "Ctrl+Left", "X"}, "one Xwo"},
      {{"ab  cd", "Ctrl+Left", "Ctrl+Left", "X"}, "Xb  cd"},
      {{"one two", "Home", "Ctrl+Right", "X"}, "one Xwo"},
      {{"a-b c", "Home", "Ctrl+Right", "Ctrl+Right", "X"}, "a-b X"},
      {{"ab", "Home", "Ctrl+Right", "Ctrl+Right", "X"}, "abX"},
      {{"ab", "Tab", "c"}, "ab      c"},
      {{"abcdefgh", "Tab", "c"}, "abcdefgh        c"},
      {{"abc", "Home", "Tab"}, "        "},
      {{"abc", "Home", "Ins", "Tab"}, "        abc"},
      {{"abc", "Up", "Down", "F1", "PgUp", "Ctrl+Home"}, "abc"},
      {{"abc", "Esc", "x"}, "x"},
  };
  for (const EditCase& c : cases) {
    SetUp();
    PressLine(c.keys);
    EXPECT_EQ(machine::InputLine(machine::Echo::Characters), c.line)
        << ::testing::PrintToString(c.keys);
  }
}

TEST_F(LcpiTest, PromptsAndEchoesInTheColourAndLeavesTheCursorBehindTheLine) {
  Fill('.');
  EXPECT_EQ(Answer({"  Hi  "}), "Hi");
  EXPECT_EQ(Text(10, 4, 10), ".?   Hi  .");
  for (int column = 5; column < 13; ++column) EXPECT_EQ(Foreground(10, column), 9);
  EXPECT_EQ(machine::screen.row, 10);
  EXPECT_EQ(machine::screen.column, 13);
  EXPECT_EQ(machine::screen.foreground, 9);
  EXPECT_FALSE(machine::screen.typingCursor);
}

TEST_F(LcpiTest, EditedLineShowsAsItStands) {
  Fill('.');
  EXPECT_EQ(Answer({"abcdef", "Home", "Del", "Del", "End", "Backspace"}), "cde");
  EXPECT_EQ(Text(10, 5, 10), "? cde   ..");
}

TEST_F(LcpiTest, LineWrapsPastColumn80AndTheCursorEndsOnItsLastRow) {
  machine::Locate(3, 75);
  PressLine({"abcdefghij"});
  EXPECT_EQ(machine::InputLine(machine::Echo::Characters), "abcdefghij");
  EXPECT_EQ(Text(3, 75, 10), "abcdefghij");
  EXPECT_EQ(machine::screen.row, 4);
  EXPECT_EQ(machine::screen.column, 5);
}

TEST_F(LcpiTest, LineRunningOffTheLastRowScrollsTheGrid) {
  Fill('.');
  machine::Locate(25, 75);
  PressLine({"abcdefghij"});
  EXPECT_EQ(machine::InputLine(machine::Echo::Characters), "abcdefghij");
  EXPECT_EQ(Text(24, 69, 16), "......abcdefghij");
  EXPECT_EQ(Text(25, 5, 76), std::string(76, ' '));
  EXPECT_EQ(machine::screen.row, 25);
  EXPECT_EQ(machine::screen.column, 5);
}

TEST_F(LcpiTest, RefusedLineIsAskedAgainTwoRowsBelow) {
  Fill('.');
  EXPECT_EQ(Answer({"a,b", "Enter", "ok"}), "ok");
  EXPECT_EQ(Text(10, 5, 6), "? a,b.");
  EXPECT_EQ(Text(11, 1, 16), "Redo from start.");
  EXPECT_EQ(Text(12, 1, 5), "? ok.");
  EXPECT_EQ(Foreground(11, 1), 9);
  EXPECT_EQ(Foreground(12, 1), 9);
  EXPECT_EQ(machine::screen.row, 12);
  EXPECT_EQ(machine::screen.column, 5);
}

TEST_F(LcpiTest, AsterisksStandForEveryCharacter) {
  Fill('.');
  EXPECT_EQ(Answer({"a b", "Left", "X"}, machine::Echo::Asterisks), "a X");
  EXPECT_EQ(Text(10, 5, 6), "? ***.");
}

TEST_F(LcpiTest, LineHoldsAt255Characters) {
  sim::LoadScript(sim::ParseScript("type " + std::string(300, 'x') +
                                   "\nkey Home\nkey Ins\ntype y\nkey End\nkey Right\nkey Enter\n"));
  Fill('.');
  std::string answer;
  LCPI(1, 1, 7, answer);
  EXPECT_EQ(answer, std::string(255, 'x'));
  EXPECT_EQ(Text(1, 3, 256), std::string(255, 'x') + '.');
}

TEST_F(LcpiTest, RelockFallingDueWhileTypingWaitsForTheLine) {
  RelockDue();
  sim::LoadScript(sim::ParseScript("type ab\nwait 200\nkey Enter\n"));
  std::string answer;
  EXPECT_NO_THROW(LCPI(10, 5, 9, answer));
  EXPECT_EQ(answer, "ab");
  EXPECT_THROW(machine::CheckPoint(), machine::TimerEvent);
}

}  // namespace
