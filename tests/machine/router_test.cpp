// SPDX-License-Identifier: GPL-2.0-or-later
// Runs on Windows too.
// The key router with no command's console: every key goes into the keyboard buffer, as
// the BIOS would put it. The console's side is shown by the console's tests.
#include "input/router.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console/console.h"
#include "input/keyboard.h"
#include "input/keys.h"
#include "runtime/program.h"

namespace {

// What Inkey reads after the keys routed, until the buffer is empty.
std::string Read() {
  std::string read;
  for (std::string key = machine::Inkey(); !key.empty(); key = machine::Inkey()) read += key;
  return read;
}

struct RouteCase {
  const char* name;
  std::function<void()> route;
  std::string read;
};

class RouterTest : public ::testing::TestWithParam<RouteCase> {
 protected:
  void SetUp() override { machine::PowerOn(); }
};

TEST_P(RouterTest, KeysGoIntoTheBufferAsTheBiosPutsThem) {
  ASSERT_FALSE(machine::KeysToConsole());
  GetParam().route();
  EXPECT_EQ(Read(), GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(
    , RouterTest,
    ::testing::Values(
        RouteCase{"NamedKey", [] { machine::RouteNamedKey("Enter"); }, "\r"},
        RouteCase{"ExtendedKey", [] { machine::RouteNamedKey("F1"); }, std::string("\0;", 2)},
        RouteCase{"UnknownNameGivesNothing", [] { machine::RouteNamedKey("Hyper"); }, ""},
        RouteCase{"Character", [] { machine::RouteCharacter(U'a'); }, "a"},
        RouteCase{"CharacterOfTheCodePage", [] { machine::RouteCharacter(U'\u00e9'); }, "\x82"},
        RouteCase{"ControlCharacterGivesNothing", [] { machine::RouteCharacter(U'\t'); }, ""},
        RouteCase{"CharacterOutsideTheCodePage", [] { machine::RouteCharacter(U'\u20ac'); }, ""},
        RouteCase{"Text", [] { machine::RouteText("ab\xc3\xa9"); }, "ab\x82"},
        RouteCase{"TextWithCtrlOrAltStillTyped",
                  [] { machine::RouteText("x", machine::console::kCtrl | machine::console::kAlt); },
                  "x"},
        RouteCase{"DigitsWithAltHeldAreTheKeypadCode",
                  [] {
                    machine::AltDown();
                    machine::RouteText("6a5");
                    machine::AltUp();
                  },
                  "a"},
        RouteCase{"TextByte", [] { machine::RouteTextByte(0x82); }, "\x82"},
        RouteCase{"AltCode", [] { machine::RouteAltCode("065"); }, "A"}),
    [](const ::testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });

}  // namespace
