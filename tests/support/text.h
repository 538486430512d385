// Texts the tests compare and report: screen rows without their trailing blanks, bytes in hex.
#pragma once

#include <string>
#include <string_view>

namespace recpad::support {

// The text without its trailing blanks.
std::string trimmed(std::string text);

// The bytes as two upper-case hex digits each, a blank between two bytes: "1B 5B 41".
std::string hex(std::string_view bytes);

}  // namespace recpad::support
