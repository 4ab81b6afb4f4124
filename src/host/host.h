// SPDX-License-Identifier: GPL-2.0-or-later
// The host under DOS's services: everything that differs between a POSIX system and
// Windows. One side is linked into each program, host/posix or host/win32; the DOS
// services, the command interpreter and the backends' clocks call this and nothing of
// the host itself. Names and paths are UTF-8 and may use "/" or the host's own separator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace host {

// Why a host call failed, in the terms DOS's messages need.
enum class Failure : uint8_t {
  None,
  Missing,     // no such file
  Exists,      // a new file's name is taken
  Denied,      // the file's permissions
  NotRegular,  // a directory, FIFO, socket or device in a file's place
  Locked,      // another opening's sharing excludes this one
  TooMany,     // no handle or directory entry left
  DiskFull,    // no room for the bytes, or a file-size limit
  NoSharing,   // the file system cannot enforce DOS's sharing
  Other,
};

// An open file. Destroying it does not close it: the DOS services own their files.
struct File {
  intptr_t handle = -1;
  bool IsOpen() const { return handle != -1; }
};

// DOS's sharing of a file opened for random access, against every other opening,
// in this process or another: while a file is open for reading others may read but not
// write it; while it is open for writing others may write but not read it.
enum class Access : uint8_t { Read, Write };

// Opens an existing regular file with DOS's sharing; Missing when there is none.
Failure OpenShared(const std::string& name, Access access, File& file);
// Creates the file empty when it is missing, readable and writable by its owner alone
// (the shelf holds the access code); an existing file is left as it is.
Failure CreateEmpty(const std::string& name);
// Opens a file for writing from its start, created or emptied.
Failure OpenEmptied(const std::string& name, File& file);
// Creates a file for writing beside name, to take the name draft, of this process's own
// (a draft left by a process of the same number before is removed first), for its owner
// alone until CopyPermissions; never through a symlink. Where the host can, no directory
// lists it until NameDraft gives it the name, so that a process killed while it writes
// leaves nothing behind.
Failure CreateDraft(const std::string& name, std::string& draft, File& file);
// Gives the open draft its name, before it is closed and renamed.
Failure NameDraft(File file, const std::string& draft);
// Removes the drafts of name that processes no longer running left behind, killed
// between naming a draft and renaming it.
void RemoveStaleDrafts(const std::string& name);
// Whether a new file may take the name: nothing holds it, a regular file that may be
// written, or a symlink (which is replaced, never written through). Denied otherwise.
Failure CheckReplaceable(const std::string& name);
// Gives the file at from the name to, replacing what holds it, in one step. Windows
// refuses while the file it replaces is open.
Failure Rename(const std::string& from, const std::string& to);
Failure Remove(const std::string& name);
// The file's length set, cutting or extending it; its bytes written through to the disk.
Failure SetLength(File file, int64_t length);
Failure Sync(File file);
// The permissions of the file named given to the file, where the host keeps them for
// each file (POSIX's mode bits); Windows's files take their folder's.
Failure CopyPermissions(const std::string& from, File file);
// A rename in the directory lasts once the directory is synced; where it cannot be,
// the rename lasts already.
void SyncDirectory(const std::string& directory);

// Reads up to n bytes at offset; got is less than n only at the end of the file.
Failure ReadAt(File file, int64_t offset, uint8_t* out, size_t n, size_t& got);
// Writes all n bytes at offset, or fails.
Failure WriteAt(File file, int64_t offset, const uint8_t* data, size_t n);
// Writes all n bytes where the last write ended, or fails.
Failure Append(File file, const uint8_t* data, size_t n);
// Closes the file; a failure says that what was written may not all have reached it.
Failure Close(File& file);

// Holds the current directory for this process until the hold is released or the
// process ends; the programs it starts do not inherit the hold, and no other user's
// process can take it. Locked when another process holds it; None also where the system
// offers no way to hold it.
Failure HoldDirectory(File& hold);
// Lets go of the hold, leaving nothing of it behind.
void ReleaseHold(File& hold);
// A second start for a held directory knocks at its holder's door, where the host has
// doors (a socket of the user's own beside the hold), bringing the activation token it
// was started with, if any: the launcher's leave for a window to take the focus.
using Answer = void (*)(const std::string& token);
// From the next hold on, the holder answers each knock by `answer`, called on a thread of
// the host's own until the hold is released.
void AnswerKnocks(Answer answer);
// Said by an answer, before it returns, when what the knock asked for did not come about
// (the window did not come forward): the reply tells the knocker so.
void DeclineKnock();
// Knocks at the door of the process that holds the current directory; true when it
// answered. `followed`, where given, says whether the answer did what the knock asked.
bool KnockAtHolder(const std::string& token, bool* followed = nullptr);
// The current directory by descriptor, found again under whatever name it has later;
// none where the system cannot hold it so.
Failure OpenCurrentDirectory(File& directory);
// Makes the directory of OpenCurrentDirectory current again; false when it has been
// removed or cannot be entered.
bool ReturnTo(File directory);

// Why a file and the directories it lies in are not trusted with the user's commands,
// judged as OpenSSH's strict modes judge a user's files: what another user can write,
// or replace, runs as this one. Root's files and directories are trusted.
enum class Distrust : uint8_t {
  None,
  FileOwner,          // the file is another user's
  FileWritable,       // group or others may write the file
  FileLinked,         // the file has another name, and others may write its directory
  DirectoryOwner,     // a directory is another user's
  DirectoryWritable,  // group or others may write a directory, and it is not sticky
};
struct Judgement {
  Distrust distrust = Distrust::None;
  // The directory at fault where it is not the one the name gives: one that a symlink
  // led to, or one above.
  std::string directory;
};
// Opens an existing regular file for reading as OpenShared does, its symlinks followed,
// and judges what it opened: the file by its descriptor, and each directory that holds
// the name, a symlink on the way, or the file itself, with the directories above each
// as far as the first that only its owner, root or the user, may write. A name replaced
// meanwhile changes nothing: what is judged is what is read. Windows keeps access in
// lists that files take from their folder, not in an owner and mode bits: there nothing
// is distrusted.
Failure OpenJudged(const std::string& name, File& file, Judgement& judgement);

// Writes all n bytes to standard output, or fails.
Failure WriteStandardOutput(const char* data, size_t n);
// Closes standard output; a failure says that what was written may not all have reached
// where it goes.
Failure CloseStandardOutput();

// The current drive (0 = A) and the names of its current directory from the root, as
// the host writes them; false when the current directory lies on no drive, as a network
// path does.
bool CurrentDirectory(int& drive, std::vector<std::string>& names);
// A POSIX host has one drive, C, its root directory; Windows has the drives it has.
bool DriveExists(int drive);
// The root directory of an existing drive as a host path: "/" for a POSIX host's C, "D:/"
// for Windows's D.
std::string DriveRoot(int drive);
// Makes the drive current, with the directory it last had; false when there is no such
// drive.
bool SelectDrive(int drive);
bool ChangeDirectory(const std::string& path);
// The short (8.3) name of the last name of an existing path, where its volume keeps one
// (Windows's FAT and, unless turned off, NTFS); empty where it keeps none, as on a POSIX host.
std::string ShortName(const std::string& path);

enum class Kind : uint8_t { None, File, Directory };
Kind KindOf(const std::string& path);
// Whether anything stands at the path; false with errno saying why (ENOENT: nothing).
bool Exists(const std::string& path);
// Opens a file for reading as the C library's stream, as std::fopen(name, "rb") does;
// null, with errno set, when it cannot.
std::FILE* OpenStream(const std::string& name);
// The names in a directory, "." and ".." left out; false when it cannot be read.
bool ListDirectory(const std::string& directory, std::vector<std::string>& names);

// The folder of the user's own settings: $XDG_CONFIG_HOME, else ~/.config, on a POSIX
// host (an unset, empty or relative value counts as none, as the XDG rules say); the
// roaming application data folder on Windows. Empty when there is none.
std::string ConfigDirectory();
// What separates the names of a host path: "/", and on Windows "\" too.
extern const char kPathSeparators[];
// Makes one directory, its parent already standing, for its owner alone; true also when
// a directory stands there. False, with the system's reason, otherwise.
bool MakeDirectory(const std::string& path, std::string& reason);
// The system's words for why the latest host call failed.
std::string LastError();

// The program's arguments as UTF-8, in place of main's: on Windows those of the wide
// command line, for main's are in the ANSI code page, which lacks most names' letters,
// with "/?" and "-?" as "--help", as Windows's programs take them; a POSIX host's are left
// as they came.
void TakeArguments(int& argc, char**& argv);

// A monotonic clock in microseconds; on a POSIX host it goes on while the machine is
// suspended.
int64_t Now();
// The local wall clock: microseconds since 1970-01-01 00:00:00 local time, so that
// calendar arithmetic on it (without a time zone) gives the local date and time.
int64_t WallClock();

// A character (its UTF-8) as the C library transliterates it into code page 437 (iconv's
// CP437//TRANSLIT; Windows's best fit for its code page 437): "\"" for a curly quote,
// "--" for a dash, "EUR" for the euro sign. Empty where it knows nothing close.
std::string TransliterateTo437(const std::string& utf8);

// Runs a command line by the host's shell (/bin/sh -c, or cmd.exe /c) in the current
// directory with this process's standard streams, and waits for it. Returns its exit
// status; 127 when the shell could not be started, 128 plus the signal that ended it.
int RunCommandLine(const std::string& line);
// Whether the host's shell runs the first word of a command line from the directory:
// one of the shell's own commands, or a program found as the shell finds it. /bin/sh
// looks at the path given (from the directory) or along PATH's ":"-separated folders for
// an executable file; cmd.exe looks at the path given, else in the directory and then
// along PATH's ";"-separated folders, for the name with each of PATHEXT's extensions.
bool ShellRuns(const std::string& word, const std::string& directory);

// A program started beside this process and not waited for.
struct Process {
  intptr_t id = -1;
  bool IsRunning() const { return id != -1; }
};
// Starts the program argv[0] (looked for on PATH when the name holds no separator) with
// the other words as its arguments, and returns at once. Its input and its standard output
// go nowhere, so that nothing of it reaches the program's own output. Missing when there is
// no such program.
Failure StartProcess(const std::vector<std::string>& argv, Process& process);
// Asks the process, and what it started, to end; does not wait for it.
void StopProcess(const Process& process);
// Reaps the process without waiting when it has ended; it is then no longer running.
void ReapProcess(Process& process);

}  // namespace host
