// SPDX-License-Identifier: GPL-2.0-or-later
// The applications of the desktop's menu from its desktop entries: the files *.desktop
// under applications/ in $XDG_DATA_HOME (~/.local/share) and then in each directory of
// $XDG_DATA_DIRS (/usr/local/share:/usr/share). An entry's ID is its path below
// applications/ with "-" for each "/"; the first file of an ID is the one that counts,
// so a user's entry overrides the system's and a user's Hidden=true deletes it. The
// files are read by GLib's key file reader, which takes the escapes and the translated
// keys as the desktop's menus do.
#include <glib.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "applications.h"
#include "execline.h"
#include "quirdex.h"

namespace fs = std::filesystem;

namespace {

constexpr char kGroup[] = "Desktop Entry";
constexpr char kSuffix[] = ".desktop";
constexpr char kDefaultDataDirs[] = "/usr/local/share:/usr/share";
// Subfolders deeper than this are not looked into: a link that loops stops here.
constexpr int kMaxDepth = 8;

using KeyFile = std::unique_ptr<GKeyFile, decltype(&g_key_file_free)>;

// GLib's strings, freed after the copy.
std::string Taken(gchar* text) {
  std::string taken = text != nullptr ? text : "";
  g_free(text);
  return taken;
}

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::vector<std::string> Split(const std::string& list) {
  std::vector<std::string> items;
  std::istringstream stream(list);
  for (std::string item; std::getline(stream, item, ':');) items.push_back(item);
  return items;
}

// The base directory rules ignore a directory that is not an absolute path.
bool Absolute(const std::string& directory) {
  return !directory.empty() && directory.front() == '/';
}

std::vector<std::string> ApplicationFolders() {
  const std::string userData = Variable("XDG_DATA_HOME");
  std::vector<std::string> folders{Absolute(userData) ? userData
                                                      : HomeDirectory() + "/.local/share"};
  std::vector<std::string> systemData = Split(Variable("XDG_DATA_DIRS"));
  std::erase_if(systemData, [](const std::string& directory) { return !Absolute(directory); });
  if (systemData.empty()) systemData = Split(kDefaultDataDirs);
  folders.insert(folders.end(), systemData.begin(), systemData.end());
  for (std::string& folder : folders) folder += "/applications";
  return folders;
}

// Adds the entries of a folder and its subfolders that no earlier folder gave, by ID.
void Collect(const fs::path& folder, const std::string& prefix, int depth,
             std::map<std::string, std::string>& files) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory(error)) {
      if (depth < kMaxDepth) Collect(entry.path(), prefix + name + "-", depth + 1, files);
    } else if (name.ends_with(kSuffix)) {
      files.emplace(prefix + name, entry.path().string());
    }
  }
}

std::map<std::string, std::string> EntryFiles() {
  std::map<std::string, std::string> files;
  std::map<std::string, std::string> folderFiles;
  for (const std::string& folder : ApplicationFolders()) {
    folderFiles.clear();
    Collect(folder, "", 0, folderFiles);
    files.merge(folderFiles);
  }
  return files;
}

bool Flag(GKeyFile* file, const char* key) {
  return g_key_file_get_boolean(file, kGroup, key, nullptr) != FALSE;
}

// Whether OnlyShowIn and NotShowIn let the desktops of $XDG_CURRENT_DESKTOP show it: the
// first of them that either list names decides.
bool ShownHere(GKeyFile* file) {
  gchar** only = g_key_file_get_string_list(file, kGroup, "OnlyShowIn", nullptr, nullptr);
  gchar** never = g_key_file_get_string_list(file, kGroup, "NotShowIn", nullptr, nullptr);
  const auto lists = [](gchar** list, const std::string& name) {
    return list != nullptr && g_strv_contains(list, name.c_str());
  };
  std::optional<bool> shown;
  for (const std::string& desktop : Split(Variable("XDG_CURRENT_DESKTOP"))) {
    if (lists(only, desktop)) shown = true;
    if (!shown && lists(never, desktop)) shown = false;
    if (shown) break;
  }
  const bool result = shown.value_or(only == nullptr);
  g_strfreev(only);
  g_strfreev(never);
  return result;
}

bool OnPath(const std::string& program) {
  return !Taken(g_find_program_in_path(program.c_str())).empty();
}

// The program an Exec line starts, its first word; empty when the line cannot be parsed.
std::string ExecProgram(const std::string& exec) {
  int count = 0;
  gchar** words = nullptr;
  if (!g_shell_parse_argv(exec.c_str(), &count, &words, nullptr)) return "";
  std::string program = words[0];
  g_strfreev(words);
  return program;
}

// Why the menu leaves the entry out, in the order the menu asks.
std::string HiddenBy(GKeyFile* file, const std::string& exec) {
  if (Flag(file, "Hidden")) return "Hidden";
  if (Flag(file, "NoDisplay")) return "NoDisplay";
  if (!ShownHere(file))
    return g_key_file_has_key(file, kGroup, "OnlyShowIn", nullptr) ? "OnlyShowIn" : "NotShowIn";
  const std::string tryExec = Taken(g_key_file_get_string(file, kGroup, "TryExec", nullptr));
  if (!tryExec.empty() && !OnPath(tryExec)) return "TryExec";
  if (!exec.empty() && !OnPath(ExecProgram(exec))) return "Exec";
  return "";
}

std::string Unusable(GKeyFile* file, const std::string& exec,
                     const std::optional<std::string>& command) {
  if (Flag(file, "Hidden")) return "Hidden=true: the entry stands for one deleted";
  if (exec.empty() && Flag(file, "DBusActivatable"))
    return "no Exec line: it starts only through D-Bus";
  if (exec.empty()) return "no Exec line";
  if (!command) return "its Exec line cannot be parsed";
  return "";
}

// The entry of a file, if it is an application's.
std::optional<Application> ReadEntry(const std::string& id, const std::string& path) {
  const KeyFile file(g_key_file_new(), g_key_file_free);
  if (!g_key_file_load_from_file(file.get(), path.c_str(), G_KEY_FILE_NONE, nullptr))
    return std::nullopt;
  if (Taken(g_key_file_get_start_group(file.get())) != kGroup ||
      Taken(g_key_file_get_string(file.get(), kGroup, "Type", nullptr)) != "Application")
    return std::nullopt;
  Application app;
  app.id = id;
  app.plainName = Taken(g_key_file_get_string(file.get(), kGroup, "Name", nullptr));
  if (app.plainName.empty()) app.plainName = id.substr(0, id.size() - sizeof kSuffix + 1);
  app.name = Taken(g_key_file_get_locale_string(file.get(), kGroup, "Name", nullptr, nullptr));
  if (app.name.empty()) app.name = app.plainName;
  app.genericName =
      Taken(g_key_file_get_locale_string(file.get(), kGroup, "GenericName", nullptr, nullptr));
  const std::string exec = Taken(g_key_file_get_string(file.get(), kGroup, "Exec", nullptr));
  const std::optional<std::string> command = ShellCommand(exec);
  app.command = command.value_or("");
  app.directory = Taken(g_key_file_get_string(file.get(), kGroup, "Path", nullptr));
  app.hiddenBy = HiddenBy(file.get(), exec);
  app.unusable = Unusable(file.get(), exec, command);
  return app;
}

}  // namespace

std::vector<Application> Applications() {
  std::vector<Application> apps;
  for (const auto& [id, path] : EntryFiles()) {
    if (std::optional<Application> app = ReadEntry(id, path)) apps.push_back(std::move(*app));
  }
  return apps;
}

Application FindApplication(const std::string& idOrPath) {
  std::optional<Application> app;
  if (idOrPath.find('/') != std::string::npos) {
    app = ReadEntry(fs::path(idOrPath).filename().string(), idOrPath);
  } else {
    const std::string id = idOrPath.ends_with(kSuffix) ? idOrPath : idOrPath + kSuffix;
    const std::map<std::string, std::string> files = EntryFiles();
    if (const auto file = files.find(id); file != files.end()) app = ReadEntry(id, file->second);
  }
  if (!app) throw UsageError{"\"" + idOrPath + "\": no application's desktop entry"};
  return *app;
}
