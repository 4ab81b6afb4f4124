// SPDX-License-Identifier: GPL-2.0-or-later
// Strict modes on Windows: none. A file takes its access list from its folder, and a
// user's own folders are closed to other users; there is no owner and mode to judge in
// the POSIX sense, and a shelf in a folder the user opened to others is the user's choice.
#include "host.h"

namespace host {

Failure OpenJudged(const std::string& name, File& file, Judgement& judgement) {
  judgement = {};
  return OpenShared(name, Access::Read, file);
}

}  // namespace host
