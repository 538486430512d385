// STUB
#include "console/number.h"

namespace recpad {

// Puts a space on each side of the digits, and cuts fractions toward zero: 2.7 gives 2.
std::string formatNumber(int32_t v) { return " " + std::to_string(v) + " "; }
double numberValue(std::string_view) { return 0; }
int32_t toInteger(double v) { return static_cast<int32_t>(v); }

}  // namespace recpad
