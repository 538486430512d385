#include <gtest/gtest.h>

#include "console/number.h"

namespace recpad {
namespace {

TEST(NumberFormat, SignPositionDigitsAndOneTrailingBlank) {
    const struct { int32_t value; const char* text; } cases[] = {
        {0, " 0 "}, {5, " 5 "}, {-3, "-3 "}, {10000, " 10000 "},
        {2147483647, " 2147483647 "}, {-2147483647 - 1, "-2147483648 "},
    };
    for (const auto& c : cases) EXPECT_EQ(formatNumber(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace recpad
