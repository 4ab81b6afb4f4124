// SPDX-License-Identifier: GPL-2.0-or-later
// The applications the desktop's menu offers, as apps lists them and add puts them on a
// book: desktop entries on Linux, the Start Menu's shortcuts on Windows.
#pragma once

#include <string>
#include <vector>

struct Application {
  // The desktop ID (such as org.gnome.Calculator.desktop) or the shortcut's name under
  // the Programs folder.
  std::string id;
  // The name in the user's language, and the untranslated one; UTF-8.
  std::string name;
  std::string plainName;
  // What kind of program it is ("Text Editor"), in the user's language; empty where the
  // entry gives none.
  std::string genericName;
  // The command line for the host's shell (UTF-8); empty when there is none to run.
  std::string command;
  // Where the command runs (a host path); empty for the user's home directory.
  std::string directory;
  // Why the menu leaves it out, such as "NoDisplay"; empty when the menu shows it.
  std::string hiddenBy;
  // Why a book cannot start it; empty when one can.
  std::string unusable;
};

// Every application, the hidden ones with hiddenBy set, ordered by ID.
std::vector<Application> Applications();

// The application of an ID (a desktop ID with or without ".desktop", or a shortcut's
// name) or of a file's path; a UsageError when there is none.
Application FindApplication(const std::string& idOrPath);

// The user's home directory as a host path.
std::string HomeDirectory();

// A host directory as a book's drive and directory, its names from the drive's root
// joined by backslashes; false where a book cannot name it.
bool BookPlace(const std::string& hostDirectory, std::string& drive, std::string& directory);
