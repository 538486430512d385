// COMP-1 and COMP-2 as a mainframe holds them (IBM hexadecimal floating point: a sign bit, a
// 7-bit exponent of 16 biased by 64, a 24- or 56-bit fraction) and as IEEE 754 holds them,
// to and from the machine's floating point, and as the shortest decimal text that reads back
// as the same bits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace recpad {

long double fromIbmSingle(uint32_t bits);
long double fromIbmDouble(uint64_t bits);
// The nearest IBM value; none when the value is too large for the format.
std::optional<uint32_t> toIbmSingle(long double value);
std::optional<uint64_t> toIbmDouble(long double value);

std::string ibmSingleText(uint32_t bits);
std::string ibmDoubleText(uint64_t bits);
std::string ieeeSingleText(float value);
std::string ieeeDoubleText(double value);

}  // namespace recpad
