// SPDX-License-Identifier: GPL-2.0-or-later
// The batch file of a launch, handed over to the command interpreter with its lines. The
// interpreter runs the lines as the launch wrote them, never a file another process put
// under the name in between (in a directory others can write, a rename over the name
// would run that user's commands as ours), and the book's command goes to the host's
// shell whole, as typed: "cd src && make" is the shell's, not a CD of the interpreter.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dos/dos.h"

namespace machine {

struct BatchLine {
  std::string text;
  // The line is a book's command: after its "@" it belongs to the host's shell whole.
  bool shells = false;
  // The line changes back to the directory the program started in: the interpreter goes
  // to the directory it holds, which the text may name only as closely as code page 437
  // and record 2 can.
  bool returns = false;
};

// Written like a TextFile; at Close the lines also wait for the interpreter.
class LaunchBatch {
 public:
  explicit LaunchBatch(std::string_view name);

  // A line of the interpreter's own: a drive change, a CD, the program.
  void WriteLine(std::string_view line);
  // "@" and the book's command.
  void WriteCommand(std::string_view line);
  // The CD back to the directory the program started in.
  void WriteReturn(std::string_view line);
  void Close();

 private:
  std::string name_;
  TextFile file_;
  std::vector<BatchLine> lines_;
};

// The lines of the batch file of this name (as DOS compares names) that the latest
// launch wrote, taken once; false when it wrote none of that name. A fresh run of the
// program forgets them (ForgetLaunchBatch).
bool TakeLaunchBatch(std::string_view name, std::vector<BatchLine>& lines);
void ForgetLaunchBatch();

}  // namespace machine
