// SPDX-License-Identifier: GPL-2.0-or-later
// Test support for file tests: a fresh scratch directory as the current directory, and
// runs of code in a child process, which stands for another program using the file.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>

#include "runtime/program.h"
#include "shelffile/shelffile.h"

// Each test runs in a fresh, empty directory of its own, which it makes current.
class ScratchDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "tomerack-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(home_);
    std::error_code ignored;
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(dir_, ignored);
  }

  std::filesystem::path dir_;

 private:
  std::filesystem::path home_;
};

// What a run of code reports when no error ended it.
inline constexpr char kNoError[] = "";

// The message of the error that ended body, or kNoError.
template <typename Body>
std::string ErrorOf(Body body) {
  try {
    body();
  } catch (const machine::ProgramError& error) {
    return error.message;
  } catch (...) {
    return "unexpected exception";
  }
  return kNoError;
}

// Runs body in a child process and gives the text it returned there.
template <typename Body>
std::string ChildReport(Body body) {
  int report[2];
  if (::pipe(report) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child < 0) return "no child";
  if (child == 0) {
    ::close(report[0]);
    const std::string message = body();
    const ssize_t ignored = ::write(report[1], message.data(), message.size());
    (void)ignored;
    ::_exit(0);
  }
  ::close(report[1]);
  std::string message;
  char buffer[256];
  for (ssize_t got; (got = ::read(report[0], buffer, sizeof buffer)) > 0;) {
    message.append(buffer, static_cast<size_t>(got));
  }
  ::close(report[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status)) return "child killed by signal " + std::to_string(WTERMSIG(status));
  return message;
}

// Runs body in a child process and gives ErrorOf(body) as the child reported it.
template <typename Body>
std::string InChild(Body body) {
  return ChildReport([&] { return ErrorOf(body); });
}

inline constexpr uid_t kNobody = 65534;

// Root passes every permission check; the refusals need an ordinary user. The runtime
// folder of a login session is root's, not the user's it becomes, who has none: the hold
// would say so on standard error, beside what the test reads there.
inline void BecomeOrdinaryUser() {
  if (::geteuid() != 0) return;
  if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) throw std::runtime_error("setuid");
  ::unsetenv("XDG_RUNTIME_DIR");
}

inline void LimitFileSize(rlim_t bytes) {
  const rlimit limit{bytes, bytes};
  if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("setrlimit");
}

// The whole content of a file, or "" when it is missing.
inline std::string FileBytes(const std::filesystem::path& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// How many file descriptors this process holds open.
inline size_t OpenDescriptors() {
  return static_cast<size_t>(
      std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

inline void PutFileBytes(const std::filesystem::path& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

// Record r of the shelf file in the current directory, read in an opening of its own.
inline std::string ReadShelfRecord(int32_t record) {
  ShelfFile file(machine::FileAccess::Read);
  std::string text = file.ReadRecord(record);
  file.Close();
  return text;
}
