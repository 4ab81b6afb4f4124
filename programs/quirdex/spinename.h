// SPDX-License-Identifier: GPL-2.0-or-later
// A name as a spine keeps it: whatever letters the name holds, only those the spine shows
// count, each as close as code page 437 can write it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct SpineName {
  std::string from;      // the name it was made of, UTF-8
  std::string text;      // the shelf's bytes
  size_t standIns = 0;   // characters of it written as another
  size_t unknown = 0;    // of those, the ones shown as "?", where nothing is close
  bool cut = false;      // letters past the spine left out
  bool trimmed = false;  // blanks at its end left out
};

// A UTF-8 name on a spine of room letters: its first room characters as close as code
// page 437 writes them (as the console shows them), without blanks at the end.
SpineName OnSpine(const std::string& utf8, size_t room);

// Of the names, in the order of preference, the one whose kept letters show the fewest
// "?", the first of those on a tie. Empty names are passed over.
SpineName BestOnSpine(const std::vector<std::string>& names, size_t room);

// What was made of a name, for a note: "cut to the 8 letters its spine shows", ...;
// empty when it is stored as given.
std::string Changes(const SpineName& name, size_t room);
