// SPDX-License-Identifier: GPL-2.0-or-later
// The seam: everything the machine asks of what shows it. A backend is a table of these
// calls, which a program's entry point hands the machine (Install) before it powers it
// on: the SDL window (backends/sdl), Windows's own window (backends/win32) or the
// headless runner (backends/sim). Nothing else of the system touches the host's screen
// or input; the machine calls the installed backend through the functions below.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace machine {
class Session;
}

namespace backend {

struct Backend {
  // A monotonic clock in microseconds.
  int64_t (*now)();
  // The local wall clock now: microseconds since 1970-01-01 00:00:00 local time, so that
  // calendar arithmetic on it (without a time zone) gives the local date and time.
  int64_t (*wallClock)();
  // Shows the screen and the mouse cursor if either changed since the last call; the
  // session served tells whether a command's console is on it.
  void (*present)(machine::Session& session);
  // Sleeps until input arrives, wake is called or the monotonic deadline passes (-1: no
  // deadline). Input goes through the session's key router (input/router.h), its console
  // and the mouse driver before it returns.
  void (*waitForInput)(int64_t deadline, machine::Session& session);
  // Ends a waitForInput in progress or the next one; called from another thread, the
  // console's reader, when a command has written or ended.
  void (*wake)();
  // The bell: a short tone, or nothing where there is no sound.
  void (*beep)();
  // A command runs in the host's own console (Windows's), which takes the front from the
  // window meanwhile; a window that shows the console in its text mode keeps it.
  void (*giveFrontToConsole)(bool given);
  // What the session does, line by line: runs starting and ending, commands interpreted.
  void (*report)(std::string_view line);
  // Text selected on the console (UTF-8) for other programs to paste: the desktop's
  // primary selection (what a middle click pastes), or with toClipboard its clipboard. A
  // desktop without a primary selection (Windows's) takes only the clipboard's.
  void (*offerSelection)(std::string_view utf8, bool toClipboard);
  // The window's title while a command runs, as the command named it (UTF-8, printable
  // characters only, at most kLongestTitle bytes); empty: the window's own title again.
  void (*setTitle)(std::string_view utf8);
  // A command is about to start (true), and inherits what the backend puts into the
  // process's environment now, or it has ended (false): a window hands the command's own
  // windows its means to take the focus, and makes room for them. Left out (null) where
  // a backend has nothing to do.
  void (*commandRuns)(bool runs) = nullptr;
};

// The longest title the console hands setTitle, in bytes.
inline constexpr size_t kLongestTitle = 256;

// The backend the machine calls from now on. Until one is installed, any call is a
// fault of the program that uses the machine: it is said on standard error and aborts.
void Install(const Backend& backend);

// The session whose input the backend takes from now on, and whose console it shows, or
// none (nullptr); returns the one served until now. A session serves itself from its
// making to its end (runtime/session.h). Present and WaitForInput with none served are a
// fault of the caller, said and aborted as a call with no backend installed is.
machine::Session* Serve(machine::Session* session);

// The installed backend's calls, as the machine makes them, on the session served.
int64_t Now();
int64_t WallClock();
void Present();
void WaitForInput(int64_t deadline);
void Wake();
void Beep();
void GiveFrontToConsole(bool given);
void Report(std::string_view line);
void OfferSelection(std::string_view utf8, bool toClipboard);
void SetTitle(std::string_view utf8);
void CommandRuns(bool runs);

}  // namespace backend
