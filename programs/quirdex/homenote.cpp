// SPDX-License-Identifier: GPL-2.0-or-later
#include "homenote.h"

#include "dos/dos.h"
#include "host.h"
#include "quirdex.h"
#include "terminal.h"

namespace {

using machine::DirectoryFault;

// The directory of the shelf file, entered for the while: the host gives the DOS form of
// the current directory alone. False where it cannot be entered or left again.
bool FormInShelfDirectory(std::string& form, DirectoryFault& fault) {
  const size_t last = shelfName.find_last_of(host::kPathSeparators);
  if (last == std::string::npos) return machine::CurrentDirectory(0, form, fault);
  host::File was;
  host::OpenCurrentDirectory(was);
  if (!was.IsOpen()) return false;
  const std::string directory = shelfName.substr(0, last == 0 ? 1 : last);
  const bool known = host::ChangeDirectory(directory) && machine::CurrentDirectory(0, form, fault);
  const bool back = host::ReturnTo(was);
  host::Close(was);
  return known && back;
}

std::string Why(DirectoryFault fault) {
  switch (fault) {
    case DirectoryFault::TooLong:
      return "the first " + std::to_string(machine::kMaxDirectory) +
             " bytes of the directory's DOS form, which the record cannot hold whole";
    case DirectoryFault::Backslash:
      return "the directory's name with \"?\" for what no DOS name holds (a backslash or a "
             "control character)";
    case DirectoryFault::NoCodePage:
      return "as close as code page 437 writes the directory's name";
    case DirectoryFault::None:
    case DirectoryFault::Unreadable:
      break;
  }
  return "";
}

}  // namespace

std::string HomeDirectoryNote() {
  std::string form;
  DirectoryFault fault = DirectoryFault::None;
  if (!FormInShelfDirectory(form, fault) || Why(fault).empty()) return "";
  return "TomeRack writes \"\\" + ShownText(form) + "\", " + Why(fault) +
         "; its books come back to the directory itself";
}
