// SPDX-License-Identifier: GPL-2.0-or-later
// quirdex [--file PATH] COMMAND: lists, edits, backs up and checks TomeRack's shelf file
// through the same record reader and writer as TomeRack itself.
#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>

#include "console.h"
#include "dos/userdir.h"
#include "quirdex.h"
#include "runtime/failure.h"
#include "shelffile/shelffile.h"
#include "terminal.h"

namespace {

constexpr char kFooter[] =
    "Texts are UTF-8 here and code page 437 in the shelf file; --bytes takes them as bytes.\n"
    "Exit status: 0 success, 1 a shelf-file error (its message is printed) or faults\n"
    "found by check, 2 a usage error.";
constexpr char kBytesHelp[] = "texts as the shelf file's bytes, not UTF-8";

// The options of set, in the order of the slot's fields.
constexpr const char* kFieldOptions[] = {"--name", "--drive", "--dir", "--command"};
constexpr const char* kFieldHelp[] = {"the name on the spine", "the drive, such as C",
                                      "the directory", "the command that starts the program"};

// What the command line asks for.
struct Request {
  bool user = false;
  int slot = 0;
  bool all = false;
  bool clearCode = false;
  bool setCode = false;
  bool includeCode = false;
  bool force = false;
  std::string application;
  std::string jsonPath;
  std::array<std::string, 4> texts;
  std::array<CLI::Option*, 4> given{};
  CLI::Option* bookName = nullptr;

  std::optional<std::string> BookName() const {
    if (bookName->count() == 0) return std::nullopt;
    return texts[0];
  }

  SlotChanges Changes() const {
    SlotChanges changes;
    for (size_t i = 0; i < texts.size(); ++i) {
      if (given[i]->count() > 0) changes[i] = TextOfTyped(texts[i], kFieldOptions[i]);
    }
    return changes;
  }
};

CLI::App* AddSlotCommand(CLI::App& app, const char* name, const char* help, Request& request) {
  CLI::App* command = app.add_subcommand(name, help);
  command->add_option("N", request.slot, "the slot, 1 to 91, numbered along the shelf")
      ->required()
      ->check(CLI::Range(1, kSlots));
  return command;
}

void AddBytesFlag(CLI::App* command, const char* help = kBytesHelp) {
  command->add_flag("--bytes", rawBytes, help);
}

void AddApplicationCommands(CLI::App& app, Request& request) {
  app.add_subcommand("apps",
                     "list the desktop's applications: ID, name and command, "
                     "separated by tabs")
      ->add_flag("--all", request.all, "the hidden ones too, with why in a fourth field");
  CLI::App* add = app.add_subcommand("add", "put one of the desktop's applications on a book");
  add->add_option("ID", request.application, "an ID as apps lists it, or the path of its file")
      ->required();
  add->add_option("--slot", request.slot, "the slot, 1 to 91 (default: the first empty one)")
      ->check(CLI::Range(1, kSlots));
  add->add_flag("--force", request.force, "replace the book of an occupied slot");
  request.bookName = add->add_option("--name", request.texts[0],
                                     "the name on the spine, in place of the application's");
}

void AddCommands(CLI::App& app, Request& request) {
  CLI::App* list = app.add_subcommand(
      "list",
      "list the configured slots: number, shelf row, name, drive, directory and command, "
      "separated by tabs");
  list->add_flag("--all", request.all, "list the empty slots too");
  AddBytesFlag(list);
  AddBytesFlag(AddSlotCommand(app, "show", "show one slot's four fields", request));
  CLI::App* set =
      AddSlotCommand(app, "set", "store a slot as the configuration editor does", request);
  for (size_t i = 0; i < request.texts.size(); ++i) {
    request.given[i] = set->add_option(kFieldOptions[i], request.texts[i],
                                       std::string(kFieldHelp[i]) + "; kept when not given");
  }
  AddBytesFlag(set);
  AddSlotCommand(app, "clear", "store four empty texts in a slot", request);

  CLI::App* code = app.add_subcommand("code", "clear the access code or set a new one");
  CLI::Option* clear =
      code->add_flag("--clear", request.clearCode, "no code: the shelf opens at once");
  code->add_flag("--set", request.setCode,
                 "read a new code of one key from the terminal, not echoed")
      ->excludes(clear);
  AddBytesFlag(code, "the code typed as the shelf file's bytes, not UTF-8");

  app.add_subcommand("export", "write the whole shelf as JSON to standard output")
      ->add_flag("--include-code", request.includeCode,
                 "write the access code too, for a backup that restores it");
  CLI::App* import = app.add_subcommand("import", "replace the whole shelf with a JSON file's");
  import
      ->add_option("FILE", request.jsonPath, "a shelf as export writes it; - reads standard input")
      ->required();
  AddBytesFlag(import, "strings of U+0000 to U+00FF standing for bytes, as earlier exports wrote");
  app.add_subcommand("check", "read every record and report what is wrong");
  AddApplicationCommands(app, request);
}

int Run(const std::string& command, const Request& request) {
  if (command == "list") List(request.all);
  if (command == "show") Show(request.slot);
  if (command == "set") Set(request.slot, request.Changes());
  if (command == "clear") Clear(request.slot);
  if (command == "code") {
    if (!request.clearCode && !request.setCode)
      throw UsageError{"code needs one of [--clear,--set]"};
    request.clearCode ? ClearCode() : SetCode();
  }
  if (command == "export") Export(request.includeCode);
  if (command == "import") Import(request.jsonPath);
  if (command == "check") return Check();
  if (command == "apps") Apps(request.all);
  if (command == "add") Add(request.application, request.slot, request.force, request.BookName());
  return kSuccess;
}

// --user: the shelf that TomeRack keeps when the menu starts it, in the directory that
// TomeRack makes on its first start from the menu.
void ChooseUserShelf() {
  const std::string dir = machine::UserShelfDirectory();
  if (dir.empty()) {
    throw UsageError{std::string("no shelf directory of yours: ") + kUserShelfUnknown};
  }
  if (std::string reason; !machine::MakeDirectories(dir, reason)) {
    machine::Fail("Path/File access error", dir + ": " + reason);
  }
  shelfName = dir + "/" + kShelfFileName;
}

std::string CommandList(const CLI::App& app) {
  std::string names;
  for (const CLI::App* command : app.get_subcommands({})) {
    names += (names.empty() ? "" : ", ") + command->get_name();
  }
  return names;
}

// The first word that is neither an option of the tool nor the value of --file names the
// command; CLI11 would only say that one is required.
void RequireKnownCommand(const CLI::App& app, int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--file") ++i;
    if (word.empty() || word[0] == '-') continue;
    for (const CLI::App* command : app.get_subcommands({})) {
      if (command->get_name() == word) return;
    }
    throw UsageError{"\"" + word + "\" is no subcommand; the subcommands are " + CommandList(app)};
  }
}

// What a command printed before it failed still goes out, then why it failed.
int Report(const std::string& message, int status) {
  std::cout.flush();
  std::cerr << "quirdex: " << message << '\n';
  return status;
}

int Parse(CLI::App& app, int argc, char** argv) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() != 0) RequireKnownCommand(app, argc, argv);
    return app.exit(error) == 0 ? kSuccess : kUsageError;
  }
  return -1;
}

// A shelf that the command line did not name is named with its failure, and why.
std::string FailureText(const machine::ProgramError& error, const Request& request) {
  return request.user && !error.cause.empty() ? error.message + ": " + error.cause : error.message;
}

int RunChecked(CLI::App& app, const Request& request, int argc, char** argv) {
  try {
    const int parsed = Parse(app, argc, argv);
    if (parsed < 0 && request.user) ChooseUserShelf();
    const int status =
        parsed >= 0 ? parsed : Run(app.get_subcommands().front()->get_name(), request);
    FinishOutput();
    return status;
  } catch (const machine::ProgramError& error) {
    return Report(FailureText(error, request), kShelfError);
  } catch (const UsageError& error) {
    return Report(error.message, kUsageError);
  } catch (const std::exception& error) {
    return Report(error.what(), kShelfError);
  }
}

}  // namespace

int main(int argc, char** argv) {
  PrepareProcess(argc, argv);
  const OutputCheck checked;
  CLI::App app{"Reads and writes TomeRack's shelf file.", "quirdex"};
  app.footer(std::string(kFooter) + "\n" + kManualHint);
  app.fallthrough();
  app.require_subcommand(1);
  app.set_version_flag("-V,--version", "quirdex " TOMERACK_VERSION);
  CLI::Option* file =
      app.add_option("--file", shelfName, "the shelf file (default: QUIRDEX.ODF here)");
  Request request;
  app.add_flag("--user", request.user, kUserShelfHelp)->excludes(file);
  AddCommands(app, request);
  return RunChecked(app, request, argc, argv);
}
