// quirdex [--file PATH] COMMAND: lists, edits, backs up and checks TomeRack's shelf file
// through the same record reader and writer as TomeRack itself.
#include <CLI/CLI.hpp>
#include <iostream>

#include "platform/program.h"
#include "platform/userdir.h"
#include "quirdex.h"
#include "shelffile/shelffile.h"
#include "terminal.h"

std::string shelfName = kShelfFileName;

namespace {

constexpr char kFooter[] =
    "Exit status: 0 success, 1 a shelf-file error (its message is printed) or faults\n"
    "found by check, 2 a usage error. See quirdex(1).";

// The options of set, in the order of the slot's fields.
constexpr const char* kFieldOptions[] = {"--name", "--drive", "--dir", "--command"};
constexpr const char* kFieldHelp[] = {"the name on the spine", "the drive, such as C",
                                      "the directory", "the command that starts the program"};

// What the command line asks for.
struct Request {
  int slot = 0;
  bool all = false;
  bool clearCode = false;
  bool includeCode = false;
  std::string jsonPath;
  std::array<std::string, 4> texts;
  std::array<CLI::Option*, 4> given{};

  SlotChanges Changes() const {
    SlotChanges changes;
    for (size_t i = 0; i < texts.size(); ++i) {
      if (given[i]->count() > 0) changes[i] = texts[i];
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

void AddCommands(CLI::App& app, Request& request) {
  app.add_subcommand("list",
                     "list the configured slots: number, shelf row, name, drive, directory "
                     "and command, separated by tabs")
      ->add_flag("--all", request.all, "list the empty slots too");
  AddSlotCommand(app, "show", "show one slot's four fields", request);
  CLI::App* set =
      AddSlotCommand(app, "set", "store a slot as the configuration editor does", request);
  for (size_t i = 0; i < request.texts.size(); ++i) {
    request.given[i] = set->add_option(kFieldOptions[i], request.texts[i],
                                       std::string(kFieldHelp[i]) + "; kept when not given");
  }
  AddSlotCommand(app, "clear", "store four empty texts in a slot", request);

  CLI::App* code = app.add_subcommand("code", "clear the access code or set a new one");
  CLI::Option* clear =
      code->add_flag("--clear", request.clearCode, "no code: the shelf opens at once");
  code->add_flag("--set")
      ->description("read a new code of one key from the terminal, not echoed")
      ->excludes(clear);
  code->require_option(1);

  app.add_subcommand("export", "write the whole shelf as JSON to standard output")
      ->add_flag("--include-code", request.includeCode,
                 "write the access code too, for a backup that restores it");
  app.add_subcommand("import", "replace the whole shelf with a JSON file's")
      ->add_option("FILE", request.jsonPath, "a shelf as export writes it")
      ->required();
  app.add_subcommand("check", "read every record and report what is wrong");
}

int Run(const std::string& command, const Request& request) {
  if (command == "list") List(request.all);
  if (command == "show") Show(request.slot);
  if (command == "set") Set(request.slot, request.Changes());
  if (command == "clear") Clear(request.slot);
  if (command == "code") request.clearCode ? ClearCode() : SetCode();
  if (command == "export") Export(request.includeCode);
  if (command == "import") Import(request.jsonPath);
  if (command == "check") return Check();
  return kSuccess;
}

// --user: the shelf that TomeRack keeps when the menu starts it.
bool ChooseUserShelf() {
  const std::string dir = platform::UserShelfDirectory();
  if (dir.empty()) {
    std::cerr << "quirdex: no shelf directory of yours: HOME is not set\n";
    return false;
  }
  shelfName = dir + "/" + kShelfFileName;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  PrepareTerminal(argc, argv);
  CLI::App app{"Reads and writes TomeRack's shelf file.", "quirdex"};
  app.footer(kFooter);
  app.fallthrough();
  app.require_subcommand(1);
  CLI::Option* file =
      app.add_option("--file", shelfName, "the shelf file (default: QUIRDEX.ODF here)");
  bool user = false;
  app.add_flag("--user", user,
               "the menu's shelf, in $XDG_CONFIG_HOME/tomerack (~/.config/tomerack)")
      ->excludes(file);
  Request request;
  AddCommands(app, request);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error) == 0 ? kSuccess : kUsageError;
  }
  if (user && !ChooseUserShelf()) return kUsageError;
  try {
    return Run(app.get_subcommands().front()->get_name(), request);
  } catch (const platform::ProgramError& error) {
    std::cerr << "quirdex: " << error.message << '\n';
    return kShelfError;
  } catch (const UsageError& error) {
    std::cerr << "quirdex: " << error.message << '\n';
    return kUsageError;
  }
}
