// The number format every shown number uses, and the number reader of answers typed by the user.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace recpad {

// A sign position (blank or "-"), the digits, one trailing blank: 5 -> " 5 ", -3 -> "-3 ".
std::string formatNumber(int32_t value);

// The same text held in place, for numbers shown many times a second (the transfer's progress).
struct NumberText {
    char bytes[12];  // the sign, at most 10 digits, the blank
    std::size_t size;
    std::string_view view() const { return {bytes, size}; }
};
NumberText numberText(int32_t value);

// Blanks, tabs, CR and LF skipped anywhere; sign, digits, point, exponent E or D; &H and &O
// integers. Text that does not begin with a number reads as 0.
double numberValue(std::string_view text);

// Nearest integer, halves to even; outside the signed 32-bit range is error 6.
int32_t toInteger(double value);

}  // namespace recpad
