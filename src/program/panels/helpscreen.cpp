// SPDX-License-Identifier: GPL-2.0-or-later
// The help page: operating hints on the text screen until Esc restarts the program.
#include "panels/helpscreen.h"

#include <array>

#include "input/keyboard.h"
#include "input/mouse.h"
#include "panels/lcp.h"
#include "runtime/program.h"
#include "runtime/speech.h"
#include "time/timer.h"
#include "video/screen.h"

namespace {

struct HelpLine {
  int16_t row, column, colour;
  const char* text;
};

// Colours above 15 blink: 30 is blinking yellow, 20 blinking red.
constexpr std::array<HelpLine, 14> kHelpLines{{
    {2, 38, 30, "HELP"},
    {4, 5, 0, "Use your mouse to point and shoot."},
    {6, 5, 0, "Slect CFG book,then slect a book and answer the questions."},
    {7, 5, 0, "To end CFG slect the stars to restart TOMERACK"},
    {8, 5, 0, "Capital Letters appear better,[8 Letters only on tall books]"},
    {10, 5, 0, "[4 Letters on every other short book] [3 Letters on others]"},
    {12, 5, 0, "Slect the stars of our flag to exit to dos"},
    {14, 5, 0, "Slect CFG book, and then the light on monitor to change access code"},
    {16, 5, 20, "IMPORTANT !!!!"},
    {17, 10, 0, "Access Code Must Be!"},
    {18, 10, 0, "HOLD Alt Key DOWN Press a number or numbers then release it"},
    {19, 10, 0, "Followed by return [enter] only when changing it."},
    {20, 10, 0, "You must keep QUIRDEX.ODF in the same DIR. as TOMERACK.EXE"},
    {23, 30, 0, "Press [ Esc Key ] To End"},
}};

// Rows 1 to 24 of the text screen, in full blocks.
constexpr size_t kBlockFill = 24 * 80;
constexpr char kEsc[] = "\x1b";

}  // namespace

void HELPSCREEN() {
  using machine::CheckPoint;
  machine::MouseHide();
  machine::ClearScreen();
  machine::SetMode(machine::ScreenMode::C);
  CheckPoint();
  machine::SetTextColour(0, 7);
  LCP(1, 1, 7, std::string(kBlockFill, '\xDB'));
  CheckPoint();
  for (const HelpLine& line : kHelpLines) {
    LCP(line.row, line.column, line.colour, line.text);
    CheckPoint();
  }
  machine::TellTextScreen();
  // A stray Esc typed at the shelf would close the page the moment it stands.
  machine::DropKeys();
  for (;;) {
    CheckPoint();
    const std::string key = machine::Inkey();
    if (key == kEsc) break;
    if (key.empty()) machine::Idle();
  }
  machine::Restart();
}
