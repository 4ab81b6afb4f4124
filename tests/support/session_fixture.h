// SPDX-License-Identifier: GPL-2.0-or-later
// A session of the headless runner in a fresh directory, and what a test reads back
// from it.
#pragma once

#include <algorithm>
#include <string>

#include "control/tomerack.h"
#include "scratch_dir.h"
#include "sim/sim.h"
#include "video/screen.h"

class SessionTest : public ScratchDirTest {
 protected:
  // Runs a session from power-on on the script; its standard output is kept in output_.
  int Run(const std::string& script) {
    testing::internal::CaptureStdout();
    const int status = sim::RunScript(script, TOMERACK);
    output_ = testing::internal::GetCapturedStdout();
    return status;
  }

  // The text of record r of a shelf file's bytes, as the record layout stores it.
  static std::string Record(const std::string& file, int r) {
    const size_t at = static_cast<size_t>(r - 1) * 128;
    if (at + 2 > file.size()) return {};
    const size_t n = static_cast<uint8_t>(file[at]) + 256 * static_cast<uint8_t>(file[at + 1]);
    return file.substr(at + 2, n);
  }

  // A shelf file image holding the given texts at their records.
  static std::string ShelfImage(std::initializer_list<std::pair<int, std::string>> records) {
    std::string image;
    for (const auto& [r, text] : records) {
      const size_t at = static_cast<size_t>(r - 1) * 128;
      if (image.size() < at + 128) image.resize(at + 128, '\0');
      image[at] = static_cast<char>(text.size() & 0xFF);
      image[at + 1] = static_cast<char>(text.size() >> 8);
      image.replace(at + 2, text.size(), text);
    }
    return image;
  }

  // Record 2 as the start writes it for the test's directory: "\" and its DOS form.
  std::string HomeDirRecord() const {
    std::string dir = std::string("\\").append(dir_.string(), 1);
    std::replace(dir.begin(), dir.end(), '/', '\\');
    return dir;
  }

  // A dump of the graphics screen without what may differ between two builds of the
  // picture: the clock panel, whose text follows the time, and the calendar's title and
  // weekday header, which come out in the text colour the previous run of work left in force.
  static std::string ComparableDump(std::string dump) {
    auto blank = [&](int x1, int y1, int x2, int y2) {
      for (int y = y1; y <= y2; ++y) {
        dump.replace(static_cast<size_t>(y) * 640 + x1, x2 - x1 + 1, x2 - x1 + 1, '\0');
      }
    };
    blank(501, 396, 629, 434);
    blank(456, 16, 623, 31);
    blank(456, 48, 623, 63);
    return dump;
  }

  std::string output_;
};
