// The headless backend: a virtual clock and a script of input, one command a line.
#pragma once

#include <string>

namespace sim {

// tomerack-sim [--dir DIR] SCRIPT
int Main(int argc, char** argv);

// Runs a session in the current directory driven by the script's text; returns the exit
// status (0, or 2 for a script error). Reports go to standard output.
int RunScript(const std::string& script);

}  // namespace sim
