#include "control/tomerack.h"
#include "platform/sdl/sdl.h"
#include "platform/session.h"

int main() {
  if (!sdl::Open()) return 1;
  const int status = platform::Session(TOMERACK);
  sdl::Close();
  return status;
}
