// TomeRack for Windows: the same session in a window of its own, with cmd.exe for the
// books' commands.
#include "control/tomerack.h"
#include "platform/program.h"
#include "platform/session.h"
#include "platform/win32/win32.h"

int main() {
  if (!win32::Open()) return 1;
  platform::PowerOn();
  const int status = platform::Session(TOMERACK);
  win32::Close();
  return status;
}
