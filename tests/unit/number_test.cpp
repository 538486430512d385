#include "text/number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/program_end.h"

namespace recpad {
namespace {

TEST(NumberFormat, SignPositionDigitsAndOneTrailingBlank) {
    const struct {
        int32_t value;
        const char* text;
    } cases[] = {
        {0, " 0 "},
        {5, " 5 "},
        {-3, "-3 "},
        {10000, " 10000 "},
        {2147483647, " 2147483647 "},
        {-2147483647 - 1, "-2147483648 "},
    };
    for (const auto& c : cases) EXPECT_EQ(formatNumber(c.value), c.text) << c.value;
}

TEST(NumberReader, ReadsAsFarAsTheTextFormsANumber) {
    const struct {
        const char* text;
        // Blanks, tabs and line ends are skipped even between digits, and reading stops at the
        // first character that can't continue the number: 12-3 gives 12. An exponent without
        // digits is dropped, so 1e is 1, and D works like E.
        double value;
    } cases[] = {
        {"", 0},        {"C", 0},          {"c", 0},       {"abc", 0},         {"12abc", 12},
        {"1e3", 1000},  {"1E3", 1000},     {"1d3", 1000},  {"1D-2", 0.01},     {"2.5", 2.5},
        {".5", 0.5},    {"1.", 1},         {"-7", -7},     {"+7", 7},          {"- 7", -7},
        {"1 2", 12},    {" \t\r\n42", 42}, {"4\t2", 42},   {"1.2.3", 1.2},     {"1e", 1},
        {"1e+", 1},     {"1e+2", 100},     {"1 e 2", 100}, {"2048.2", 2048.2}, {"--5", 0},
        {".", 0},       {"-", 0},          {"e5", 0},      {"12-3", 12},       {"7x1e3", 7},
        {"0.7", 0.7},   {"00012", 12},     {"&H1F", 31},   {"&h1f", 31},       {"&HFFFF", 65535},
        {"&O17", 15},   {"&o17", 15},      {"&H", 0},      {"&O8", 0},         {"&H1G", 1},
        {"& H 10", 16}, {"&X1", 0},        {"&", 0},       {"1&H2", 1},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(numberValue(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberReader, HugeExponentsGiveInfinityAndTinyOnesZero) {
    EXPECT_EQ(numberValue("1e999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(numberValue("-1e999"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(numberValue("1e-999"), 0.0);
}

// Only exact halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, but 1.75 gives 2 as the
// nearest. The range applies to the rounded value, so -2147483648.5 is accepted and becomes the
// smallest integer.
TEST(NumberRounding, NearestIntegerWithHalvesToEven) {
    const struct {
        double value;
        int32_t expected;
    } cases[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {1.5, 2},
        {0.5, 0},
        {-0.5, 0},
        {1.25, 1},
        {1.75, 2},
        {-1.25, -1},
        {2047.5, 2048},
        {0, 0},
        {7, 7},
        {-7, -7},
        {2147483647.0, 2147483647},
        {2147483647.4, 2147483647},
        {-2147483648.0, -2147483647 - 1},
        {-2147483648.5, -2147483647 - 1},
    };
    for (const auto& c : cases) EXPECT_EQ(toInteger(c.value), c.expected) << c.value;
}

TEST(NumberRounding, OutsideTheSigned32BitRangeIsError6) {
    // The first value is a half whose even neighbour is 2147483648, one too many for 32 bits.
    const double cases[] = {2147483647.5,
                            2147483648.0,
                            -2147483649.0,
                            1e300,
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::nan("")};
    for (double value : cases) {
        try {
            toInteger(value);
            ADD_FAILURE() << value << " was accepted";
        } catch (const ProgramEnd& end) {
            EXPECT_EQ(end.kind, ProgramEnd::Kind::error) << value;
            EXPECT_EQ(end.errorNumber, 6) << value;
        }
    }
}

}  // namespace
}  // namespace recpad
