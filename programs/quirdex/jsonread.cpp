// SPDX-License-Identifier: GPL-2.0-or-later
#include "jsonread.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include "host.h"
#include "quirdex.h"
#include "shelffile/shelffile.h"

namespace {

// The shelf's object, its array of slots and each slot's object.
constexpr int kMaxDepth = 3;
// No array or object of a shelf holds more members than it has records.
constexpr size_t kMaxMembers = kLastRecord;

std::string ReadInput(const std::string& path) {
  const bool standardInput = path == "-";
  const std::unique_ptr<FILE, int (*)(FILE*)> file(
      standardInput ? stdin : host::OpenStream(path),
      standardInput ? [](FILE*) { return 0; } : std::fclose);
  if (!file) throw UsageError{"cannot read " + path + ": " + std::strerror(errno)};
  std::string text(kMaxJsonBytes + 1, '\0');
  const size_t got = std::fread(text.data(), 1, text.size(), file.get());
  if (std::ferror(file.get()) != 0) {
    throw UsageError{"cannot read " + path + ": " + std::strerror(errno)};
  }
  if (got > kMaxJsonBytes) {
    RefuseJson("more than " + std::to_string(kMaxJsonBytes >> 20) +
               " MiB, larger than any shelf's export");
  }
  text.resize(got);
  return text;
}

// Watches the parse as it goes: the depth, each container's members and each object's keys.
class Guard {
 public:
  bool operator()(int depth, Json::parse_event_t event, Json& parsed) {
    using Event = Json::parse_event_t;
    switch (event) {
      case Event::object_start:
      case Event::array_start:
        CountMember();
        if (depth >= kMaxDepth) RefuseJson("nested deeper than a shelf");
        open_.push_back({event == Event::array_start, 0, {}});
        break;
      case Event::object_end:
      case Event::array_end:
        open_.pop_back();
        break;
      case Event::key:
        CountMember();
        if (!open_.back().keys.insert(parsed.get<std::string>()).second) {
          RefuseJson("the key \"" + parsed.get<std::string>() + "\" twice in one object");
        }
        break;
      case Event::value:
        if (!open_.empty() && open_.back().array) CountMember();
        break;
    }
    return true;
  }

 private:
  struct Container {
    bool array;
    size_t members;
    std::set<std::string> keys;
  };

  void CountMember() {
    if (open_.empty()) return;
    if (++open_.back().members > kMaxMembers) {
      RefuseJson("more than " + std::to_string(kMaxMembers) + " members in one array or object");
    }
  }

  std::vector<Container> open_;
};

}  // namespace

void RefuseJson(const std::string& what) {
  throw UsageError{"bad JSON: " + what};
}

Json ReadJson(const std::string& path) {
  const std::string text = ReadInput(path);
  Guard guard;
  try {
    return Json::parse(text, std::ref(guard));
  } catch (const Json::exception& error) {
    const std::string_view what = error.what();
    const size_t message = what.find("] ");
    RefuseJson(std::string(message == std::string_view::npos ? what : what.substr(message + 2)));
  }
}
