#pragma once

#include <string>
#include <string_view>

// A stored text for the terminal: printable ASCII as it is, every other byte as its
// decimal code in angle brackets, the way it is typed with Alt on the numeric keypad.
std::string Printable(std::string_view text);
