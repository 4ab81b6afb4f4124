// SPDX-License-Identifier: GPL-2.0-or-later
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/host/host.h"
#include "platform/program.h"
#include "platform/session.h"
#include "platform/sim/clock.h"
#include "platform/sim/script.h"
#include "platform/sim/sim.h"

namespace sim {

namespace {

constexpr char kUsage[] = "usage: tomerack-sim [--dir DIR] SCRIPT\n";
// The session's status when an error ended its last run.
constexpr int kRunFailed = 1;

int ScriptFailed(const ScriptError& error) {
  std::fprintf(stderr, "tomerack-sim: line %d: %s\n", error.line, error.message.c_str());
  return 2;
}

}  // namespace

int RunScript(const std::string& script, platform::ProgramEntry program) {
  int status = 0;
  try {
    ResetClock();
    LoadScript(ParseScript(script));
    platform::PowerOn();
    status = platform::Session(program);
  } catch (const ScriptError& error) {
    return ScriptFailed(error);
  } catch (const ScriptOver&) {
    std::printf("script over\n");
    // An error message still waiting for its key ended the run as much as a key would have.
    return platform::RunFailed() ? kRunFailed : 0;
  }
  if (const int line = PendingLine(); line != 0) {
    std::printf("session over before the script, at line %d\n", line);
  } else {
    std::printf("session over\n");
  }
  return status;
}

int Main(int argc, char** argv, platform::ProgramEntry program) {
  const char* dir = nullptr;
  const char* path = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--dir") == 0 && i + 1 < argc) {
      dir = argv[++i];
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
  return RunScript(text.str(), program);
}

}  // namespace sim
