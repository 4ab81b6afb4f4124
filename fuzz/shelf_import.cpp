// SPDX-License-Identifier: GPL-2.0-or-later
// Arbitrary bytes as a JSON file for quirdex's import: a refused file leaves the shelf as it
// was; an accepted one, exported and imported again, gives the same shelf byte for byte.
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "quirdex/jsonread.h"
#include "quirdex/quirdex.h"
#include "runtime/program.h"
#include "sandbox.h"
#include "shelffile/shelffile.h"

namespace {

constexpr char kJsonName[] = "shelf.json";

std::string FileBytes(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The import's outcome: true when it stored the file, false when it refused it.
bool Imported(const std::string& json) {
  fuzz::WriteFile(kJsonName, reinterpret_cast<const uint8_t*>(json.data()), json.size());
  try {
    Import(kJsonName);
    return true;
  } catch (const UsageError&) {
  } catch (const machine::ProgramError& error) {
    fuzz::Check(error.message == "Bad record length", "refused with a file error");
  }
  return false;
}

std::string Exported() {
  std::ostringstream json;
  std::streambuf* const standard = std::cout.rdbuf(json.rdbuf());
  Export(true);
  std::cout.rdbuf(standard);
  return json.str();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterSandbox();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string before = FileBytes(kShelfFileName);
  if (!Imported(std::string(reinterpret_cast<const char*>(data), size))) {
    fuzz::Check(FileBytes(kShelfFileName) == before, "a refused import changed the shelf");
    return 0;
  }
  const std::string stored = FileBytes(kShelfFileName);
  const std::string exported = Exported();
  fuzz::Check(exported.size() <= kMaxJsonBytes, "an export larger than an import takes");
  fuzz::Check(Imported(exported), "an export that import refuses");
  fuzz::Check(FileBytes(kShelfFileName) == stored, "an export that gives another shelf");
  return 0;
}
