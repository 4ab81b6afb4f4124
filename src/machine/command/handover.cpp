// SPDX-License-Identifier: GPL-2.0-or-later
#include "command/handover.h"

#include <optional>
#include <utility>

#include "command/command.h"

namespace machine {

namespace {

struct Kept {
  std::string name;
  std::vector<BatchLine> lines;
};
// The batch file the latest launch of this run wrote, until the interpreter takes it.
std::optional<Kept> kept;

}  // namespace

LaunchBatch::LaunchBatch(std::string_view name) : name_(name), file_(name) {}

void LaunchBatch::WriteLine(std::string_view line) {
  file_.WriteLine(line);
  lines_.push_back({std::string(line), false, false});
}

void LaunchBatch::WriteCommand(std::string_view line) {
  file_.WriteLine(line);
  lines_.push_back({std::string(line), true, false});
}

void LaunchBatch::WriteReturn(std::string_view line) {
  file_.WriteLine(line);
  lines_.push_back({std::string(line), false, true});
}

// Kept only once the file is in place: a launch abandoned before hands nothing over.
void LaunchBatch::Close() {
  file_.Close();
  kept = Kept{name_, std::move(lines_)};
}

bool TakeLaunchBatch(std::string_view name, std::vector<BatchLine>& lines) {
  if (!kept || !command::SameName(kept->name, name)) return false;
  lines = std::move(kept->lines);
  kept.reset();
  return true;
}

void ForgetLaunchBatch() {
  kept.reset();
}

}  // namespace machine
