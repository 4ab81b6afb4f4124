// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal's emphasis as the text mode's attribute bytes, fed through the console's
// emulator and read back from the cells.
#include "console/vterm/attributes.h"

#include <gtest/gtest.h>

#include <string>

#include "console/terminal.h"
#include "video/screen.h"

namespace {

using machine::screen;
using machine::console::Terminal;

// The attribute of the first cell after the sequence and a character.
uint8_t AttributeOf(Terminal& terminal, const std::string& sgr) {
  if (screen.palette[15] != machine::Rgb6{63, 63, 63}) machine::ResetScreen();
  terminal.Feed("\x1b[0m\x1b[2J\x1b[H" + sgr + "X");
  return screen.cells[0].attribute;
}

TEST(Attributes, EmphasisTakesTheLinuxConsolesColours) {
  Terminal terminal;
  const struct {
    const char* sgr;
    uint8_t attribute;
  } cases[] = {
      {"", 0x07},                       // light grey on black
      {"\x1b[1m", 0x0F},                // bold: bright white
      {"\x1b[31m", 0x04},               // red
      {"\x1b[1;31m", 0x0C},             // bold red: light red
      {"\x1b[31;1m", 0x0C},             // in either order
      {"\x1b[1;34m", 0x09},             // bold blue: light blue
      {"\x1b[1;91m", 0x0C},             // a bright colour stays bright
      {"\x1b[94m", 0x09},               // bright blue
      {"\x1b[1;38;5;196m", 0x04},       // of the 256, the nearest (red); bold leaves it
      {"\x1b[4m", 0x03},                // underline: cyan
      {"\x1b[1;4m", 0x0B},              // bold underline: light cyan
      {"\x1b[4;31m", 0x03},             // underline wins over the colour
      {"\x1b[3m", 0x02},                // italic: green
      {"\x1b[3;4m", 0x02},              // italic before underline
      {"\x1b[7m", 0x70},                // reverse: black on light grey
      {"\x1b[1;7m", 0xF0},              // bold reverse: black on white
      {"\x1b[7;31;44m", 0x41},          // reverse swaps the colours: red on blue
      {"\x1b[44m", 0x17},               // blue background
      {"\x1b[107m", 0xF7},              // white background, one of sixteen
      {"\x1b[30;107m", 0xF0},           // grey text on white stays readable: black on white
      {"\x1b[90;47m", 0x78},            // dark grey on light grey
      {"\x1b[5m", 0x87},                // blink brightens the background
      {"\x1b[1;22m", 0x07},             // bold off again
      {"\x1b[4;24m", 0x07},             // underline off again
      {"\x1b[38;2;255;255;85m", 0x0E},  // a true colour: the nearest, yellow
      {"\x1b[38;2;255;2;85m", 0x0C},    // its 2 is a colour's, not dim: light red
      {"\x1b[2m", 0x08},                // dim: dark grey
      {"\x1b[2;31m", 0x08},             // whatever the colour
      {"\x1b[1;2m", 0x08},              // bold does not brighten it
      {"\x1b[2;4m", 0x03},              // underline before dim
      {"\x1b[2;22m", 0x07},             // dim off again, with bold
      {"\x1b[2m\x1b[0m", 0x07},         // and by the reset
      {"\x1b[2m\x1b[m", 0x07},
      {"\x1b[2;11m", 0x08},  // a font of the program's own changes nothing
      {"\x1b[8m", 0x00},     // concealed: ink as the paper
      {"\x1b[8;44m", 0x11},
      {"\x1b[8;28m", 0x07},  // shown again
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AttributeOf(terminal, c.sgr), c.attribute) << "ESC" << (c.sgr[0] ? c.sgr + 1 : "");
  }
}

TEST(Attributes, TheConsolesTextModeHasSixteenBackgrounds) {
  Terminal terminal;
  AttributeOf(terminal, "\x1b[107m");
  EXPECT_EQ(screen.mode, machine::ScreenMode::C);
  EXPECT_TRUE(screen.brightBackgrounds);
  // A mode set gives the attribute's bit 7 back to blinking.
  machine::SetMode(machine::ScreenMode::A);
  machine::SetMode(machine::ScreenMode::C);
  EXPECT_FALSE(screen.brightBackgrounds);
}

}  // namespace
