// SPDX-License-Identifier: GPL-2.0-or-later
// The applications of the Start Menu: the shortcuts (*.lnk) in the user's Programs folder
// and then in all users', read by the shell's own link object. A shortcut's ID is its path
// below the folder without ".lnk" (Accessories\Notepad); the first of an ID counts, so a
// user's shortcut stands in front of all users' of the same name.
#include <windows.h>
// After windows.h, whose types they use.
#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <map>
#include <optional>

#include "applications.h"
#include "quirdex.h"
#include "win32/cmdquote.h"
#include "win32/wide.h"

namespace fs = std::filesystem;
using host::win32::Utf8;

namespace {

constexpr wchar_t kSuffix[] = L".lnk";
// What a program's path holds that cmd.exe would take apart unquoted.
constexpr wchar_t kBreaksWords[] = L" &()[]{}^=;!'+,`~";

// The shell's link objects are COM's: the apartment lives as long as the tool.
void StartCom() {
  static const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  (void)started;
}

template <typename Interface>
struct Released {
  Interface* object = nullptr;
  ~Released() {
    if (object != nullptr) object->Release();
  }
};

std::wstring KnownFolder(REFKNOWNFOLDERID folder) {
  wchar_t* path = nullptr;
  std::wstring found;
  if (SHGetKnownFolderPath(folder, 0, nullptr, &path) == S_OK) found = path;
  CoTaskMemFree(path);
  return found;
}

// The ID of a shortcut below a Programs folder.
std::wstring IdOf(const fs::path& relative) {
  std::wstring id = relative.wstring();
  id.resize(id.size() - (sizeof kSuffix / sizeof kSuffix[0] - 1));
  return id;
}

bool IsShortcut(const fs::path& file) {
  std::wstring extension = file.extension().wstring();
  std::transform(extension.begin(), extension.end(), extension.begin(), ::towlower);
  return extension == kSuffix;
}

// Every shortcut by ID, in the order of the folders.
std::map<std::wstring, fs::path> ShortcutFiles() {
  std::map<std::wstring, fs::path> files;
  for (const std::wstring& folder :
       {KnownFolder(FOLDERID_Programs), KnownFolder(FOLDERID_CommonPrograms)}) {
    std::error_code error;
    if (folder.empty()) continue;
    for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
      if (entry->is_regular_file(error) && IsShortcut(entry->path()))
        files.emplace(IdOf(entry->path().lexically_relative(folder)), entry->path());
    }
  }
  return files;
}

// The program's path as cmd.exe takes it as one word.
std::wstring CommandWord(const std::wstring& program) {
  if (program.find_first_of(kBreaksWords) == std::wstring::npos) return program;
  return L"\"" + program + L"\"";
}

std::optional<Application> ReadShortcut(const std::wstring& id, const fs::path& file) {
  StartCom();
  Released<IShellLinkW> link;
  Released<IPersistFile> persisted;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&link.object))) ||
      FAILED(link.object->QueryInterface(IID_IPersistFile,
                                         reinterpret_cast<void**>(&persisted.object))) ||
      FAILED(persisted.object->Load(file.c_str(), STGM_READ)))
    return std::nullopt;
  wchar_t target[MAX_PATH] = L"";
  wchar_t arguments[INFOTIPSIZE] = L"";
  wchar_t folder[MAX_PATH] = L"";
  if (link.object->GetPath(target, MAX_PATH, nullptr, 0) != S_OK) target[0] = L'\0';
  link.object->GetArguments(arguments, INFOTIPSIZE);
  link.object->GetWorkingDirectory(folder, MAX_PATH);
  // A working folder is often written with variables, as "%USERPROFILE%".
  wchar_t expanded[MAX_PATH] = L"";
  const DWORD length = ExpandEnvironmentStringsW(folder, expanded, MAX_PATH);
  Application app;
  app.id = Utf8(id);
  app.name = app.plainName = Utf8(file.stem().wstring());
  app.directory = Utf8(length > 0 && length <= MAX_PATH ? expanded : folder);
  if (target[0] == L'\0') {
    app.unusable = "the shortcut names no program";
  } else {
    std::wstring line = CommandWord(target);
    if (arguments[0] != L'\0') line += L" " + std::wstring(arguments);
    if (const std::optional<std::wstring> command = ForCmd(line, app.unusable)) {
      app.command = Utf8(*command);
    }
  }
  if ((GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_HIDDEN) != 0) app.hiddenBy = "Hidden";
  return app;
}

bool SameId(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

}  // namespace

std::vector<Application> Applications() {
  std::vector<Application> apps;
  for (const auto& [id, file] : ShortcutFiles()) {
    if (std::optional<Application> app = ReadShortcut(id, file)) apps.push_back(std::move(*app));
  }
  return apps;
}

Application FindApplication(const std::string& idOrPath) {
  const std::wstring wanted = host::win32::Wide(idOrPath);
  std::optional<Application> app;
  if (IsShortcut(wanted) && fs::exists(wanted)) {
    app = ReadShortcut(fs::path(wanted).stem().wstring(), wanted);
  } else {
    for (const auto& [id, file] : ShortcutFiles()) {
      if (SameId(id, wanted)) {
        app = ReadShortcut(id, file);
        break;
      }
    }
  }
  if (!app) throw UsageError{"\"" + idOrPath + "\": no shortcut of the Start Menu"};
  return *app;
}

std::string HomeDirectory() {
  return Utf8(KnownFolder(FOLDERID_Profile));
}

bool BookPlace(const std::string& hostDirectory, std::string& drive, std::string& directory) {
  const fs::path path = fs::path(host::win32::Wide(hostDirectory)).lexically_normal();
  const std::wstring root = path.root_name().wstring();
  if (root.size() != 2 || root[1] != L':' || !std::iswalpha(root[0])) return false;
  drive.assign(1, static_cast<char>(std::towupper(root[0])));
  directory.clear();
  for (const fs::path& name : path.relative_path()) {
    if (name.empty()) continue;
    if (!directory.empty()) directory += '\\';
    directory += Utf8(name.wstring());
  }
  return true;
}
