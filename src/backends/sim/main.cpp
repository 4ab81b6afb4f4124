// SPDX-License-Identifier: GPL-2.0-or-later
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "host.h"
#include "runtime/access.h"
#include "runtime/program.h"
#include "runtime/session.h"
#include "sim/clock.h"
#include "sim/script.h"
#include "sim/sim.h"

namespace sim {

namespace {

constexpr char kUsage[] = "usage: tomerack-sim [--dir DIR] [--keys] [--speak] SCRIPT\n";
// The session's status when an error ended its last run.
constexpr int kRunFailed = 1;

int ScriptFailed(const ScriptError& error) {
  std::fprintf(stderr, "tomerack-sim: line %d: %s\n", error.line, error.message.c_str());
  return 2;
}

}  // namespace

int RunScript(const std::string& script, machine::ProgramEntry program) {
  int status = 0;
  try {
    ResetClock();
    ForgetOffered();
    LoadScript(ParseScript(script));
    backend::Install(kBackend);
    status = machine::Session().Run(program);
  } catch (const ScriptError& error) {
    return ScriptFailed(error);
  } catch (const ScriptOver&) {
    std::printf("script over\n");
    // An error message still waiting for its key ended the run as much as a key would have.
    return machine::RunFailed() ? kRunFailed : 0;
  }
  if (const int line = PendingLine(); line != 0) {
    std::printf("session over before the script, at line %d\n", line);
  } else {
    std::printf("session over\n");
  }
  return status;
}

int Main(int argc, char** argv, machine::ProgramEntry program) {
  const char* dir = nullptr;
  const char* path = nullptr;
  bool keys = false, speak = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--dir") == 0 && i + 1 < argc) {
      dir = argv[++i];
    } else if (std::strcmp(argv[i], "--keys") == 0) {
      keys = true;
    } else if (std::strcmp(argv[i], "--speak") == 0) {
      speak = true;
    } else if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (!path && argv[i][0] != '-') {
      path = argv[i];
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (!path) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) {
    std::fprintf(stderr, "tomerack-sim: cannot read %s\n", path);
    return 2;
  }
  if (dir && !host::ChangeDirectory(dir)) {
    std::fprintf(stderr, "tomerack-sim: cannot enter %s: %s\n", dir, host::LastError().c_str());
    return 2;
  }
  machine::UseKeysAndSpeech(keys, speak);
  return RunScript(text.str(), program);
}

}  // namespace sim
