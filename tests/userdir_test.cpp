#include "platform/userdir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace {

// Sets or unsets an environment variable for one test and puts it back after.
class Variable {
 public:
  Variable(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~Variable() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(UserShelfDirectory, FollowsTheXdgRules) {
  struct Case {
    const char* config;
    const char* home;
    std::string expected;
  };
  const Case cases[] = {
      {"/cfg", "/home/me", "/cfg/tomerack"},
      {nullptr, "/home/me", "/home/me/.config/tomerack"},
      {"", "/home/me", "/home/me/.config/tomerack"},
      {"relative", "/home/me", "/home/me/.config/tomerack"},
      {nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    const Variable config("XDG_CONFIG_HOME", c.config);
    const Variable home("HOME", c.home);
    EXPECT_EQ(platform::UserShelfDirectory(), c.expected)
        << (c.config ? c.config : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
}

}  // namespace
