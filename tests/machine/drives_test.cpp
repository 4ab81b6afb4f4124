// SPDX-License-Identifier: GPL-2.0-or-later
// Runs on Windows too.
// Drives as DOS names them, on whichever host: the current one exists in either case of
// its letter, a letter the host has no drive for does not, and a directory is looked for
// from the root of the drive named in front of it.
#include <gtest/gtest.h>

#include <string>

#include "dos/dos.h"

namespace {

char CurrentLetter() {
  return static_cast<char>('A' + machine::CurrentDrive());
}

// A letter of no drive: a POSIX host has C alone, Windows seldom all 26.
char MissingLetter() {
  for (char letter = 'Z'; letter >= 'A'; --letter) {
    if (!machine::DriveExists(letter)) return letter;
  }
  return 0;
}

TEST(Drives, TheCurrentOneExistsAndAMissingOneDoesNot) {
  const char current = CurrentLetter();
  EXPECT_TRUE(machine::DriveExists(current));
  EXPECT_TRUE(machine::DriveExists(static_cast<char>(current - 'A' + 'a')));
  const char missing = MissingLetter();
  ASSERT_NE(missing, 0);
  EXPECT_FALSE(machine::DriveExists(missing));
  EXPECT_FALSE(machine::DriveExists('1'));
}

TEST(Drives, DirectoriesAreLookedForOnTheDriveNamed) {
  std::string here;
  ASSERT_TRUE(machine::CurrentDirectory(0, here));
  const std::string current(1, CurrentLetter());
  struct Case {
    std::string path;
    bool exists;
  };
  const Case cases[] = {
      {current + ":\\" + here, true},
      {current + ":\\" + here + "  ", true},  // blanks at the end, as the interpreter drops them
      {current + ":/" + here, true},
      {"\\" + here, true},
      {current + ":\\" + here + "\\NO-SUCH-FOLDER", false},
      {std::string(1, MissingLetter()) + ":\\" + here, false},
  };
  for (const Case& c : cases) EXPECT_EQ(machine::DirectoryExists(c.path), c.exists) << c.path;
}

}  // namespace
