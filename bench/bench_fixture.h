// SPDX-License-Identifier: GPL-2.0-or-later
// What the benchmarks share: a scratch directory holding a full shelf, the machine as a
// run of the program finds it, and quiet standard output for the headless runner.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "control/tomerack.h"
#include "panels/calendar.h"
#include "runtime/program.h"
#include "runtime/session.h"
#include "shelffile/shelffile.h"
#include "sim/sim.h"

// Eight letters fit the tall spines; every slot gets a name of that length.
inline constexpr char kTitle[] = "ABCDEFGH";
inline constexpr int kFirstBookX = 14;
inline constexpr int kFirstBookY = 40;

// A fresh directory, made current, with a shelf file of 91 books of one name; the first
// one runs `true` from this directory. Removed again at the end.
class BenchShelf {
 public:
  explicit BenchShelf(const std::string& title = kTitle) : home_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tomerack-bench-XXXXXX");
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    dir_ = pattern;
    std::filesystem::current_path(dir_);
    ShelfFile shelf(machine::FileAccess::Write);
    for (int slot = 1; slot <= kSlots; ++slot) shelf.WriteRecord(NameRecord(slot), title);
    shelf.WriteRecord(DriveRecord(1), "C");
    std::string directory = dir_.relative_path().string();
    for (char& c : directory) c = c == '/' ? '\\' : c;
    shelf.WriteRecord(DirectoryRecord(1), directory);
    shelf.WriteRecord(CommandRecord(1), "true");
    shelf.Close();
  }
  ~BenchShelf() {
    std::filesystem::current_path(home_);
    std::filesystem::remove_all(dir_);
  }
  BenchShelf(const BenchShelf&) = delete;
  BenchShelf& operator=(const BenchShelf&) = delete;

  void SetAccessCode(const std::string& code) {
    ShelfFile shelf(machine::FileAccess::Write);
    shelf.WriteRecord(kAccessCodeRecord, code);
    shelf.Close();
  }

 private:
  std::filesystem::path home_;
  std::filesystem::path dir_;
};

// The machine at power-on and what the program's start sets before its gate start, while
// it lives: its session is the one the runner's input goes to.
struct StartOfRun {
  StartOfRun() {
    sim::SetClock(7, 4, 1996, 9, 0, 0);
    LOADMONTHTABLE();
    StartYear = 1996;
    StartMonth = 7;
  }

  machine::Session session;
};

// Standard output to /dev/null while it lives: the runner reports every run and command.
class QuietStdout {
 public:
  QuietStdout() : saved_(::dup(STDOUT_FILENO)) {
    std::fflush(stdout);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::close(null);
  }
  ~QuietStdout() {
    std::fflush(stdout);
    ::dup2(saved_, STDOUT_FILENO);
    ::close(saved_);
  }
  QuietStdout(const QuietStdout&) = delete;
  QuietStdout& operator=(const QuietStdout&) = delete;

 private:
  int saved_;
};
