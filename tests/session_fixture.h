// A session of the headless runner in a fresh directory, and what a test reads back
// from it.
#pragma once

#include <string>

#include "platform/screen.h"
#include "platform/sim/sim.h"
#include "scratch_dir.h"

class SessionTest : public ScratchDirTest {
 protected:
  // Runs a session from power-on on the script; its standard output is kept in output_.
  int Run(const std::string& script) {
    testing::internal::CaptureStdout();
    const int status = sim::RunScript(script);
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

  std::string output_;
};
