// quirdex [--file PATH] COMMAND: lists, edits, backs up and checks TomeRack's shelf file
// through the same record reader and writer as TomeRack itself.
#include <CLI/CLI.hpp>
#include <functional>
#include <iostream>

#include "platform/program.h"
#include "quirdex.h"
#include "shelffile/shelffile.h"

std::string shelfName = kShelfFileName;

namespace {

using Run = std::function<int()>;

// The options of set, in the order of the slot's fields.
constexpr const char* kFieldOptions[] = {"--name", "--drive", "--dir", "--command"};
constexpr const char* kFieldHelp[] = {"the name on the spine", "the drive, such as C",
                                      "the directory", "the command that starts the program"};

constexpr char kFooter[] =
    "Exit status: 0 success, 1 a shelf-file error (its message is printed) or faults\n"
    "found by check, 2 a usage error. See quirdex(1).";

CLI::Option* AddSlotNumber(CLI::App& command, int& slot) {
  return command.add_option("N", slot, "the slot, 1 to 91, numbered along the shelf")
      ->required()
      ->check(CLI::Range(1, kSlots));
}

// A command that runs only when it was the one given.
CLI::App* AddCommand(CLI::App& app, const char* name, const char* help, Run& run, Run body) {
  CLI::App* command = app.add_subcommand(name, help);
  command->callback([&run, body] { run = body; });
  return command;
}

struct SetRequest {
  int slot = 0;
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

void AddSlotCommands(CLI::App& app, Run& run, int& slot, bool& all, SetRequest& set) {
  AddCommand(app, "list", "list the configured slots: number, shelf row, name, drive, "
                          "directory and command, separated by tabs", run, [&all] {
    List(all);
    return kSuccess;
  })->add_flag("--all", all, "list the empty slots too");
  AddSlotNumber(*AddCommand(app, "show", "show one slot's four fields", run, [&slot] {
    Show(slot);
    return kSuccess;
  }), slot);
  CLI::App* setCommand = AddCommand(app, "set", "store a slot as the configuration editor does",
                                    run, [&set] {
                                      Set(set.slot, set.Changes());
                                      return kSuccess;
                                    });
  AddSlotNumber(*setCommand, set.slot);
  for (size_t i = 0; i < set.texts.size(); ++i) {
    set.given[i] = setCommand->add_option(kFieldOptions[i], set.texts[i],
                                          std::string(kFieldHelp[i]) + "; kept when not given");
  }
  AddSlotNumber(*AddCommand(app, "clear", "store four empty texts in a slot", run, [&slot] {
    Clear(slot);
    return kSuccess;
  }), slot);
}

void AddShelfCommands(CLI::App& app, Run& run, bool& clearCode, std::string& jsonPath) {
  CLI::App* code = AddCommand(app, "code", "clear the access code or set a new one", run,
                              [&clearCode] {
                                if (clearCode) {
                                  ClearCode();
                                } else {
                                  SetCode();
                                }
                                return kSuccess;
                              });
  CLI::Option* clear = code->add_flag("--clear", clearCode, "no code: the shelf opens at once");
  code->add_flag("--set", "read a new code of one key from the terminal, not echoed")
      ->excludes(clear);
  code->require_option(1);
  AddCommand(app, "export", "write the whole shelf as JSON to standard output", run, [] {
    Export();
    return kSuccess;
  });
  AddCommand(app, "import", "replace the whole shelf with a JSON file's", run, [&jsonPath] {
    Import(jsonPath);
    return kSuccess;
  })->add_option("FILE", jsonPath, "a shelf as export writes it")->required();
  AddCommand(app, "check", "read every record and report what is wrong", run, [] {
    return Check();
  });
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Reads and writes TomeRack's shelf file.", "quirdex"};
  app.footer(kFooter);
  app.fallthrough();
  app.require_subcommand(1);
  app.add_option("--file", shelfName, "the shelf file (default: QUIRDEX.ODF here)");
  Run run;
  int slot = 0;
  bool all = false;
  bool clearCode = false;
  SetRequest set;
  std::string jsonPath;
  AddSlotCommands(app, run, slot, all, set);
  AddShelfCommands(app, run, clearCode, jsonPath);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error) == 0 ? kSuccess : kUsageError;
  }
  try {
    return run();
  } catch (const platform::ProgramError& error) {
    std::cerr << "quirdex: " << error.message << '\n';
    return kShelfError;
  } catch (const UsageError& error) {
    std::cerr << "quirdex: " << error.message << '\n';
    return kUsageError;
  }
}
