// A fresh directory for each test, entered for the test's length, and what a test
// reads back from a session that ran in it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/screen.h"
#include "platform/sim/sim.h"

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = std::filesystem::current_path();
    char pattern[] = "/tmp/tomerack-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(home_);
    std::filesystem::remove_all(dir_);
  }

  // Runs a session from power-on on the script; its standard output is kept in output_.
  int Run(const std::string& script) {
    testing::internal::CaptureStdout();
    const int status = sim::RunScript(script);
    output_ = testing::internal::GetCapturedStdout();
    return status;
  }

  static std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  static void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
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

  static int Pixel(int x, int y) { return platform::Point(x, y); }

  std::filesystem::path home_;
  std::filesystem::path dir_;
  std::string output_;
};
