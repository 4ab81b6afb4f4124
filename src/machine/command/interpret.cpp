// SPDX-License-Identifier: GPL-2.0-or-later
// The interpreter's loop: a typed command line, then the lines of the batch files it
// starts, each batch file read whole before its first line runs. A batch file started
// from another returns to it when it ends, so the lines after a book's command still
// bring TomeRack back. The batch files in progress are a stack, never a recursion.
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <vector>

#include "backend.h"
#include "command/command.h"
#include "command/handover.h"
#include "console/console.h"
#include "dos/dos.h"
#include "host.h"
#include "runtime/program.h"

namespace machine::command {

namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kSeparators = "\\/";
constexpr std::string_view kBatchExtension = ".BAT";
// A batch file that starts itself, or two that start each other, would run forever; one
// typed command line starts at most this many.
constexpr int kMaxBatchStarts = 64;

struct Batch {
  std::vector<BatchLine> lines;
  size_t next = 0;
};

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The line as one line of the report: bytes outside printable ASCII as "<code>".
std::string Escaped(std::string_view line) {
  std::string text;
  for (const char c : line) {
    const auto code = static_cast<uint8_t>(c);
    if (code >= 32 && code < 127) {
      text += c;
    } else {
      text.append("<").append(std::to_string(code)).append(">");
    }
  }
  return text;
}

// Lines end with CR LF or LF alone; an end after the last line makes no empty line.
std::vector<BatchLine> Lines(const std::string& text) {
  std::vector<BatchLine> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back({std::move(line), false, false});
  }
  return lines;
}

bool ReadWhole(const std::string& name, std::string& text) {
  std::FILE* in = host::OpenStream(name);
  if (in == nullptr) return false;
  text.clear();
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;) text.append(buffer, got);
  const bool read = std::ferror(in) == 0;
  std::fclose(in);
  return read;
}

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A letter or digit of a name, code page 437's letters above 127 included.
bool ContinuesAName(char c) {
  return IsLetter(c) || (c >= '0' && c <= '9') || static_cast<uint8_t>(c) >= 128;
}

// An internal command's name ends at a blank or at whatever cannot continue a name, where
// its argument begins without a blank, as in "CD\GAMES", "CD.." and "CD;". So no line
// that begins with CD ever reaches the shell.
bool Builtin(std::string_view command, std::string_view name, std::string_view& argument) {
  if (command.size() < name.size() || !SameName(command.substr(0, name.size()), name)) {
    return false;
  }
  argument = command.substr(name.size());
  if (!argument.empty() && ContinuesAName(argument.front())) return false;
  argument = Trimmed(argument);
  return true;
}

// A first word of a letter and a colon, with no path after it, is about drives: "C:"
// changes to one, and any other such word ("C::", "D:x") names no drive there is.
bool IsDriveWord(std::string_view command) {
  const std::string_view word = command.substr(0, command.find_first_of(kBlanks));
  return word.size() >= 2 && IsLetter(word[0]) && word[1] == ':' &&
         word.find_first_of(kSeparators) == std::string_view::npos;
}

bool IsBatchName(std::string_view name) {
  return name.size() > kBatchExtension.size() &&
         SameName(name.substr(name.size() - kBatchExtension.size()), kBatchExtension);
}

// The name the held directory had, when it is gone.
std::string goneDirectory;

// The run in place of the program's when its directory is gone: it says so and ends.
void DirectoryGone() {
  Fail("The shelf's directory " + goneDirectory + " is gone");
}

class Interpreter {
 public:
  Interpreter(const Hooks& hooks, console::Console& console) : hooks_(hooks), console_(console) {}

  bool Run(std::string_view typed) {
    Step({std::string(typed), false, false}, false);
    while (goOn_ && !batches_.empty()) {
      Batch& batch = batches_.back();
      if (batch.next == batch.lines.size()) {
        batches_.pop_back();
        continue;
      }
      // The step may start another batch file, which moves the stack's storage.
      const BatchLine line = batch.lines[batch.next++];
      Step(line, true);
    }
    return goOn_;
  }

 private:
  // A batch line is shown before it runs, as DOS shows it, unless "@" stands in front.
  void Step(const BatchLine& line, bool fromBatch) {
    backend::Report("command: " + Escaped(line.text));
    std::string_view command = line.text;
    const size_t first = command.find_first_not_of(kBlanks);
    if (first != std::string_view::npos && command[first] == '@') {
      command.remove_prefix(first + 1);
    } else if (fromBatch && first != std::string_view::npos) {
      Say(console_, line.text);
    }
    if (line.shells) {
      Shell(command);
    } else if (line.returns && HoldsDirectory()) {
      // A directory gone is said by the program's line, which finds it gone as well.
      if (!ReturnToHeldDirectory(goneDirectory)) Say(console_, "Invalid directory");
    } else {
      Execute(Trimmed(command));
    }
  }

  // A book's command, as typed, to the host's shell; blanks alone run nothing.
  void Shell(std::string_view command) {
    if (Trimmed(command).empty()) return;
    hooks_.host(console_, std::string(command));
    goOn_ = !QuitRequested();
  }

  void Execute(std::string_view command) {
    // A line beginning with ":" is a label of the batch file, which does nothing.
    if (command.empty() || command.front() == ':') return;
    if (IsDriveWord(command)) {
      if (command.size() == 2) {
        ChangeDrive(console_, command.front());
      } else {
        Say(console_, "Invalid drive specification");
      }
      return;
    }
    std::string_view argument;
    if (Builtin(command, "CD", argument) || Builtin(command, "CHDIR", argument)) {
      ChangeDirectory(console_, argument);
      return;
    }
    const std::string_view name = command.substr(0, command.find_first_of(kBlanks));
    if (SameName(name, "TOMERACK") || SameName(name, "TOMERACK.EXE")) {
      // The program runs in the directory the session holds, wherever the lines before
      // have gone and whatever name it has now: started anywhere else, it would begin a
      // new shelf there, empty and unheld.
      if (!ReturnToHeldDirectory(goneDirectory)) {
        RunTomeRack(DirectoryGone);
        goOn_ = false;
        return;
      }
      goOn_ = RunTomeRack(hooks_.program);
      return;
    }
    if (IsBatchName(name) && StartHandedOver(name)) return;
    std::string file;
    if (IsBatchName(name) && FindEntry(".", name, Entry::File, file)) {
      StartBatch(file);
      return;
    }
    Shell(command);
  }

  // The batch file the launch just wrote runs as it wrote it, whatever holds its name now.
  bool StartHandedOver(std::string_view name) {
    std::vector<BatchLine> lines;
    if (!TakeLaunchBatch(name, lines)) return false;
    ++batchStarts_;
    batches_.push_back({std::move(lines)});
    return true;
  }

  void StartBatch(const std::string& file) {
    if (batchStarts_ == kMaxBatchStarts) {
      Say(console_, "Batch files start each other without end; " + file + " not started");
      return;
    }
    ++batchStarts_;
    std::string text;
    if (!ReadWhole(file, text)) {
      Say(console_, "Batch file missing");
      return;
    }
    batches_.push_back({Lines(text)});
  }

  const Hooks& hooks_;
  console::Console& console_;
  std::vector<Batch> batches_;
  int batchStarts_ = 0;
  // False once the window was closed: nothing more runs.
  bool goOn_ = true;
};

}  // namespace

void Say(console::Console& console, std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  console.Say(line);
}

bool Interpret(std::string_view line, const Hooks& hooks, console::Console& console) {
  return Interpreter(hooks, console).Run(line);
}

}  // namespace machine::command
