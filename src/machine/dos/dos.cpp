// SPDX-License-Identifier: GPL-2.0-or-later
// DOS's drives, directories and files over the host interface: the host's failures
// become DOS's messages here, and nowhere else.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dos/dos.h"
#include "host.h"
#include "pathname.h"
#include "runtime/failure.h"
#include "runtime/program.h"
#include "video/closetext.h"
#include "video/codepage.h"

namespace machine {

namespace {

// DOS numbers drives from 1 (A) when 0 means the current one.
constexpr int kCurrentDrive = 0;

const char* Message(host::Failure failure) {
  switch (failure) {
    case host::Failure::Locked:
      return "Permission denied";
    case host::Failure::TooMany:
      return "Too many files";
    case host::Failure::DiskFull:
      return "Disk full";
    case host::Failure::NoSharing:
      return "Advanced feature unavailable";
    default:
      return "Path/File access error";
  }
}

// Where a name of the current directory lies, as standard error names it.
std::string HostPath(const std::string& name) {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::absolute(host::PathOf(name), error);
  return error ? name : host::NameOf(path);
}

// DOS's message on the screen; the file and the system's reason on standard error. A
// refusal by another opening's sharing is its own reason.
[[noreturn]] void FailOn(host::Failure failure, const std::string& name) {
  std::string cause = HostPath(name);
  if (failure == host::Failure::NotRegular) {
    cause += ": not a regular file";
  } else if (failure != host::Failure::Locked) {
    cause += ": " + host::LastError();
  }
  Fail(Message(failure), cause);
}

void FailIf(host::Failure failure, const std::string& name) {
  if (failure != host::Failure::None) FailOn(failure, name);
}

}  // namespace

int CurrentDrive() {
  int drive = kDriveC;
  std::vector<std::string> names;
  host::CurrentDirectory(drive, names);
  return drive;
}

namespace {

bool IsControl(char32_t character) {
  return character < ' ' || character == 0x7F;
}

// A host name as DOS writes it, or its closest form with why it is not the name. at is the
// name's host path, where its volume may keep a short name.
std::string DosName(const std::string& name, const std::string& at, DirectoryFault& why) {
  std::string text;
  if (Utf8ToText(name, text) && text.find('\\') == std::string::npos &&
      std::ranges::none_of(text, [](char c) { return IsControl(static_cast<uint8_t>(c)); })) {
    return text;
  }
  const std::string shortName = host::ShortName(at);
  if (!shortName.empty() && Utf8ToText(shortName, text)) {
    if (why == DirectoryFault::None) why = DirectoryFault::NoCodePage;
    return text;
  }
  const DirectoryFault fault =
      CloseText(name, text) > 0 ? DirectoryFault::NoCodePage : DirectoryFault::Backslash;
  for (char& c : text) {
    if (c == '\\' || IsControl(static_cast<uint8_t>(c))) c = static_cast<char>(kNoGlyph);
  }
  if (why == DirectoryFault::None) why = fault;
  return text;
}

}  // namespace

bool CurrentDirectory(int drive, std::string& path, DirectoryFault& why) {
  why = DirectoryFault::Unreadable;
  int current = 0;
  std::vector<std::string> names;
  if (!host::CurrentDirectory(current, names)) return false;
  if (drive != kCurrentDrive && drive != current + 1) return false;
  why = DirectoryFault::None;
  std::string hostPath = host::DriveRoot(current);
  std::string dos;
  for (const std::string& name : names) {
    hostPath.append(hostPath.back() == '/' ? "" : "/").append(name);
    if (!dos.empty()) dos += '\\';
    dos += DosName(name, hostPath, why);
  }
  if (dos.size() > kMaxDirectory) {
    dos.resize(kMaxDirectory);
    if (why == DirectoryFault::None) why = DirectoryFault::TooLong;
  }
  path = dos;
  return true;
}

bool CurrentDirectory(int drive, std::string& path) {
  DirectoryFault why;
  return CurrentDirectory(drive, path, why);
}

bool DriveExists(char letter) {
  const char upper =
      letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
  return upper >= 'A' && upper <= 'Z' && host::DriveExists(upper - 'A');
}

namespace {
// The hold this process holds, for the way back to its directory.
DirectoryHold* processHold = nullptr;
}  // namespace

// A directory or file system that takes no hold holds nothing against another copy; the
// session goes on, as DOS's did.
DirectoryHold::DirectoryHold() {
  held_ = host::HoldDirectory(hold_) != host::Failure::Locked;
  if (!held_) return;
  host::OpenCurrentDirectory(directory_);
  std::error_code unnamed;
  path_ = std::filesystem::current_path(unnamed).string();
  processHold = this;
}

DirectoryHold::~DirectoryHold() {
  if (processHold == this) processHold = nullptr;
  host::Close(directory_);
  host::ReleaseHold(hold_);
}

bool HoldsDirectory() {
  return processHold != nullptr && processHold->directory_.IsOpen();
}

bool ReturnToHeldDirectory(std::string& gone) {
  if (!HoldsDirectory()) return true;
  if (host::ReturnTo(processHold->directory_)) return true;
  gone = processHold->path_;
  return false;
}

ShelfTrust FileTrust::Judge(std::string_view name) const {
  // Each rule as standard error says it, of the file's own directory or of another one,
  // which it names.
  static constexpr struct {
    host::Distrust distrust;
    ShelfTrust trust;
    const char *rule, *elsewhere;
  } kRules[] = {
      {host::Distrust::FileOwner, ShelfTrust::ForeignFile, "the file is another user's", ""},
      {host::Distrust::FileWritable, ShelfTrust::OpenFile, "group or others may write the file",
       ""},
      {host::Distrust::FileLinked, ShelfTrust::LinkedFile,
       "the file has another name, and others may write its directory", ""},
      {host::Distrust::DirectoryOwner, ShelfTrust::ForeignDirectory,
       "its directory is another user's", "the directory %s is another user's"},
      {host::Distrust::DirectoryWritable, ShelfTrust::OpenDirectory,
       "group or others may write its directory, which is not sticky",
       "group or others may write the directory %s, which is not sticky"},
  };
  for (const auto& rule : kRules) {
    if (rule.distrust != judgement_.distrust) continue;
    std::string said = rule.rule;
    if (const std::string& directory = judgement_.directory; !directory.empty()) {
      said = rule.elsewhere;
      said.replace(said.find("%s"), 2, directory);
    }
    std::fprintf(stderr, "TomeRack: %s: %s: its books are not started\n",
                 HostPath(std::string(name)).c_str(), said.c_str());
    return rule.trust;
  }
  return ShelfTrust::Trusted;
}

// A file opened for reading is judged by that opening, so that what is judged is what
// is read.
RandomFile::RandomFile(std::string_view name, FileAccess access) : name_(name) {
  const auto open = [&] {
    if (access == FileAccess::Write) return host::OpenShared(name_, host::Access::Write, file_);
    return host::OpenJudged(name_, file_, trust_.judgement_);
  };
  host::Failure failure = open();
  if (failure == host::Failure::Missing) {
    FailIf(host::CreateEmpty(name_), name_);
    failure = open();
  }
  FailIf(failure, name_);
}

RandomFile::~RandomFile() {
  // Abandoned work: the writes that were made have been checked one by one.
  host::Close(file_);
}

void RandomFile::Read(int64_t offset, uint8_t* out, size_t n) {
  size_t got = 0;
  FailIf(host::ReadAt(file_, offset, out, n, got), name_);
  if (got < n) std::memset(out + got, 0, n - got);
}

void RandomFile::Write(int64_t offset, const uint8_t* data, size_t n) {
  FailIf(host::WriteAt(file_, offset, data, n), name_);
}

// A file system may report a write it deferred only when the file is closed.
void RandomFile::Close() {
  FailIf(host::Close(file_), name_);
}

void RemoveStaleDrafts(std::string_view name) {
  host::RemoveStaleDrafts(std::string(name));
}

// The lines go into a new file of a name of this process's own, which then takes the
// file's name. So the file is never written through a symlink in its place (the link is
// replaced, its target untouched), and a failure before the end leaves it as it was.
TextFile::TextFile(std::string_view name) : name_(name) {
  FailIf(host::CheckReplaceable(name_), name_);
  FailIf(host::CreateDraft(name_, draft_, file_), name_);
}

TextFile::~TextFile() {
  Discard();
}

void TextFile::Discard() {
  if (!file_.IsOpen()) return;
  host::Close(file_);
  host::Remove(draft_);
}

void TextFile::WriteLine(std::string_view line) {
  std::string bytes(line);
  bytes += "\r\n";
  FailIf(host::Append(file_, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), name_);
}

void TextFile::Close() {
  if (!file_.IsOpen()) return;
  // Synced before the rename, so that after a crash the name holds the old lines or the
  // new ones, never an empty file.
  host::Failure failure = host::Sync(file_);
  if (failure == host::Failure::None) failure = host::NameDraft(file_, draft_);
  const host::Failure closed = host::Close(file_);
  if (failure == host::Failure::None) failure = closed;
  if (failure == host::Failure::None) failure = host::Rename(draft_, name_);
  if (failure != host::Failure::None) {
    const std::string reason = host::LastError();
    host::Remove(draft_);
    // What could not be written or put in place is the disk's, not the name's.
    const host::Failure shown = failure == host::Failure::DiskFull ? failure : host::Failure::Other;
    Fail(Message(shown), HostPath(name_) + ": " + reason);
  }
}

}  // namespace machine
