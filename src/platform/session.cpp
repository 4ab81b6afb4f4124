// The session: DOS's command interpreter around the program. The first run is as if
// TOMERACK had been typed at the prompt; after each run the keyboard buffer may hold the
// next command line, which is how the launch hands QUIRDEX.BAT over.
#include "platform/session.h"

#include "platform/command/command.h"

namespace platform {

int Session(ProgramEntry program) {
  const command::Hooks hooks{program, command::RunHostCommand};
  if (!command::RunTomeRack(program)) return 0;
  for (std::string line; command::TakeCommandLine(line);) {
    if (!command::Interpret(line, hooks)) break;
  }
  return 0;
}

}  // namespace platform
