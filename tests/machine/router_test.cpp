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
#include "runtime/session.h"

namespace {

// What Inkey reads after the keys routed, until the buffer is empty.
std::string Read() {
  std::string read;
  for (std::string key = machine::Inkey(); !key.empty(); key = machine::Inkey()) read += key;
  return read;
}

struct RouteCase {
  const char* name;
  std::function<void(machine::Router&)> route;
  std::string read;
};

class RouterTest : public ::testing::TestWithParam<RouteCase> {
 protected:
  machine::Session session_;
};

TEST_P(RouterTest, KeysGoIntoTheBufferAsTheBiosPutsThem) {
  machine::Router& router = session_.TheRouter();
  ASSERT_FALSE(router.KeysToConsole());
  GetParam().route(router);
  EXPECT_EQ(Read(), GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(
    , RouterTest,
    ::testing::Values(
        RouteCase{"NamedKey", [](machine::Router& router) { router.RouteNamedKey("Enter"); }, "\r"},
        RouteCase{"ExtendedKey", [](machine::Router& router) { router.RouteNamedKey("F1"); },
                  std::string("\0;", 2)},
        RouteCase{"UnknownNameGivesNothing",
                  [](machine::Router& router) { router.RouteNamedKey("Hyper"); }, ""},
        RouteCase{"Character", [](machine::Router& router) { router.RouteCharacter(U'a'); }, "a"},
        RouteCase{"CharacterOfTheCodePage",
                  [](machine::Router& router) { router.RouteCharacter(U'\u00e9'); }, "\x82"},
        RouteCase{"ControlCharacterGivesNothing",
                  [](machine::Router& router) { router.RouteCharacter(U'\t'); }, ""},
        RouteCase{"CharacterOutsideTheCodePage",
                  [](machine::Router& router) { router.RouteCharacter(U'\u20ac'); }, ""},
        RouteCase{"Text", [](machine::Router& router) { router.RouteText("ab\xc3\xa9"); },
                  "ab\x82"},
        RouteCase{"TextWithCtrlOrAltStillTyped",
                  [](machine::Router& router) {
                    router.RouteText("x", machine::console::kCtrl | machine::console::kAlt);
                  },
                  "x"},
        RouteCase{"DigitsWithAltHeldAreTheKeypadCode",
                  [](machine::Router& router) {
                    machine::AltDown();
                    router.RouteText("6a5");
                    machine::AltUp();
                  },
                  "a"},
        RouteCase{"TextByte", [](machine::Router& router) { router.RouteTextByte(0x82); }, "\x82"},
        RouteCase{"AltCode", [](machine::Router& router) { router.RouteAltCode("065"); }, "A"}),
    [](const ::testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });

}  // namespace
