#include "control/tomerack.h"
#include "platform/program.h"
#include "platform/sdl/sdl.h"
#include "platform/session.h"

int main() {
  if (!sdl::Open()) return 1;
  // The machine as DOS leaves it: without this the keyboard buffer's pointers lie outside
  // its slots, and the fourteenth key overwrites them.
  platform::PowerOn();
  const int status = platform::Session(TOMERACK);
  sdl::Close();
  return status;
}
