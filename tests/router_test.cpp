// SPDX-License-Identifier: GPL-2.0-or-later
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
  for (std::string key = platform::Inkey(); !key.empty(); key = platform::Inkey()) read += key;
  return read;
}

struct RouteCase {
  const char* name;
  std::function<void()> route;
  std::string read;
};

class RouterTest : public ::testing::TestWithParam<RouteCase> {
 protected:
  void SetUp() override { platform::PowerOn(); }
};

TEST_P(RouterTest, KeysGoIntoTheBufferAsTheBiosPutsThem) {
  ASSERT_FALSE(platform::KeysToConsole());
  GetParam().route();
  EXPECT_EQ(Read(), GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(
    , RouterTest,
    ::testing::Values(
        RouteCase{"NamedKey", [] { platform::RouteNamedKey("Enter"); }, "\r"},
        RouteCase{"ExtendedKey", [] { platform::RouteNamedKey("F1"); }, std::string("\0;", 2)},
        RouteCase{"UnknownNameGivesNothing", [] { platform::RouteNamedKey("Hyper"); }, ""},
        RouteCase{"Character", [] { platform::RouteCharacter(U'a'); }, "a"},
        RouteCase{"CharacterOfTheCodePage", [] { platform::RouteCharacter(U'\u00e9'); }, "\x82"},
        RouteCase{"ControlCharacterGivesNothing", [] { platform::RouteCharacter(U'\t'); }, ""},
        RouteCase{"CharacterOutsideTheCodePage", [] { platform::RouteCharacter(U'\u20ac'); }, ""},
        RouteCase{"Text", [] { platform::RouteText("ab\xc3\xa9"); }, "ab\x82"},
        RouteCase{
            "TextWithCtrlOrAltStillTyped",
            [] { platform::RouteText("x", platform::console::kCtrl | platform::console::kAlt); },
            "x"},
        RouteCase{"DigitsWithAltHeldAreTheKeypadCode",
                  [] {
                    platform::AltDown();
                    platform::RouteText("6a5");
                    platform::AltUp();
                  },
                  "a"},
        RouteCase{"TextByte", [] { platform::RouteTextByte(0x82); }, "\x82"},
        RouteCase{"AltCode", [] { platform::RouteAltCode("065"); }, "A"}),
    [](const ::testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });

}  // namespace
