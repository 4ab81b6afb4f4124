// SPDX-License-Identifier: GPL-2.0-or-later
#include "spinename.h"

#include <algorithm>

#include "video/closetext.h"
#include "video/codepage.h"

SpineName OnSpine(const std::string& utf8, size_t room) {
  size_t end = 0;
  for (size_t letters = 0; end < utf8.size() && letters < room; ++letters) {
    char32_t character;
    machine::NextUtf8(utf8, end, character);
  }
  SpineName name;
  name.from = utf8;
  name.cut = end < utf8.size();
  const std::string kept = utf8.substr(0, end);
  name.standIns = machine::CloseText(kept, name.text);
  const auto marks = [](const std::string& text) {
    return static_cast<size_t>(std::ranges::count(text, static_cast<char>(machine::kNoGlyph)));
  };
  name.unknown = marks(name.text) - marks(kept);
  const size_t last = name.text.find_last_not_of(' ');
  name.trimmed = last + 1 < name.text.size();
  name.text.resize(last == std::string::npos ? 0 : last + 1);
  return name;
}

SpineName BestOnSpine(const std::vector<std::string>& names, size_t room) {
  SpineName best;
  bool found = false;
  for (const std::string& name : names) {
    if (name.empty()) continue;
    const SpineName onSpine = OnSpine(name, room);
    if (!found || onSpine.unknown < best.unknown) best = onSpine;
    found = true;
  }
  return best;
}

std::string Changes(const SpineName& name, size_t room) {
  std::string changes;
  const auto add = [&](const std::string& change) {
    changes += (changes.empty() ? "" : ", ") + change;
  };
  if (name.cut) add("cut to the " + std::to_string(room) + " letters its spine shows");
  if (name.standIns > 0) add("code page 437's closest for the letters it lacks");
  if (name.trimmed) add("the blank at its end left out");
  return changes;
}
