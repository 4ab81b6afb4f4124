// SPDX-License-Identifier: GPL-2.0-or-later
// tomerack [--dir DIR | --user] [--window] [--integer] [--keys] [--speak]: the shelf, full
// screen or in a window. The start directory is where the shelf file and the batch file
// live, as the directory DOS started the program in.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "control/tomerack.h"
#include "dos/dos.h"
#include "dos/userdir.h"
#include "help.h"
#include "host.h"
#include "runtime/access.h"
#include "runtime/program.h"
#include "runtime/session.h"
#include "shelffile/shelffile.h"
#include "window.h"

namespace {

constexpr int kFailure = 1;
constexpr int kUsageError = 2;

constexpr char kFooter[] =
    "Without --dir or --user the shelf is QUIRDEX.ODF in the current directory.\n"
    "With --keys: arrows, Home and End move the highlight, a letter jumps to a book,\n"
    "Tab reaches HELP, CFG (in CFG the light), the signature and the stars; Enter\n"
    "opens, F1 is HELP, F2 CFG, F10 the stars (leave), F3 in CFG the access code.\n"
    "Esc leaves HELP, the closing page and CFG, gives up a question of CFG, and keeps\n"
    "a book that \"Erase NAME?\" asks about (Enter erases it). With --speak,\n"
    "Ctrl+Shift+R reads a running book's screen aloud.";

// Where the run starts, as the command line asks.
struct Start {
  std::string dir;
  bool user = false;
};

bool Refuse(const std::string& what, const std::string& path, const std::string& reason) {
  std::fprintf(stderr, "tomerack: cannot %s %s: %s\n", what.c_str(), path.c_str(), reason.c_str());
  return false;
}

// The menu's shelf is made on its first start; a directory given by name must stand. A
// start in a directory that cannot hold the shelf, with none chosen, takes the user's.
bool EnterStartDirectory(Start start) {
  const bool fallsBack =
      start.dir.empty() && !start.user && !StartDirectoryHoldsShelf(kShelfFileName);
  if (fallsBack) start.user = true;
  if (start.user) {
    start.dir = machine::UserShelfDirectory();
    if (start.dir.empty()) return Refuse("find", "the user's shelf directory", kUserShelfUnknown);
    if (std::string reason; !machine::MakeDirectories(start.dir, reason)) {
      return Refuse("make", start.dir, reason);
    }
    if (fallsBack) {
      std::fprintf(stderr, "tomerack: this directory cannot hold the shelf; yours is in %s\n",
                   start.dir.c_str());
    }
  }
  if (start.dir.empty() || host::ChangeDirectory(start.dir)) return true;
  return Refuse("enter", start.dir, host::LastError());
}

// A second start for a shelf that is open brings that window forward and ends: the
// directory is held, and the window of the shelf is found. What it says is what came
// about: a compositor may keep the focus from a window that asks without a launcher's
// token.
bool BroughtForward() {
  bool cameForward = false;
  if (machine::DirectoryHold probe; probe.Held() || !BringOpenShelfForward(cameForward)) {
    return false;
  }
  std::fprintf(stderr, cameForward
                           ? "tomerack: this shelf is open already; its window is brought forward\n"
                           : "tomerack: this shelf is open already; the desktop did not let its "
                             "window come forward, and it is still open\n");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  host::TakeArguments(argc, argv);
  PrepareOutput();
  CLI::App app{"A bookshelf of programs, started with the mouse.", "tomerack"};
  app.footer(std::string(kUserShelfHelp) + "\n" + kFooter + "\n" + kSpeakerHelp + "\n" +
             kManualHint);
  app.set_version_flag("--version", std::string("tomerack ") + TOMERACK_VERSION);
  Start start;
  bool keys = false, speak = false;
  CLI::Option* dir =
      app.add_option("--dir", start.dir, "start in DIR, where the shelf file and batch file live")
          ->option_text("DIR");
  app.add_flag("--user", start.user, kUserFlagHelp)->excludes(dir)->option_text(" ");
  WindowChoice window;
  AddWindowOptions(app, window);
  app.add_flag("--keys", keys, "choose books with the keyboard as well as the mouse");
  app.add_flag("--speak", speak, "as --keys, and say the highlighted book and the messages aloud");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error) == 0 ? 0 : kUsageError;
  }
  if (!EnterStartDirectory(start)) return kFailure;
  if (BroughtForward()) return 0;
  machine::UseKeysAndSpeech(keys, speak);
  if (!OpenWindow(window)) return kFailure;
  backend::Install(WindowBackend());
  // The session powers the machine on as DOS leaves it: without that the keyboard buffer's
  // pointers lie outside its slots, and the fourteenth key overwrites them. It ends before
  // the window closes.
  const int status = machine::Session().Run(TOMERACK);
  CloseWindow();
  return status;
}
