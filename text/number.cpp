// The number format, the reader of typed numbers, and the rounding to a 32-bit integer.
#include "text/number.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "base/errors.h"
#include "base/program_end.h"

namespace recpad {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Blanks count nowhere in a typed number: "1 2" is 12.
std::string withoutBlanks(std::string_view text) {
    std::string kept;
    for (char c : text)
        if (!isBlank(c)) kept += c;
    return kept;
}

int digitValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

// "&H1F" or "&O17": the digits of the base as far as they go.
double radixValue(std::string_view digits, int base) {
    double value = 0;
    for (char c : digits) {
        int d = digitValue(c);
        if (d >= base) break;
        value = value * base + d;
    }
    return value;
}

std::size_t skipDigits(std::string_view s, std::size_t i) {
    while (i < s.size() && isDigit(s[i])) ++i;
    return i;
}

// Sign, digits, point, digits, then an exponent only when digits follow its letter and sign.
double decimalValue(std::string_view s) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::size_t intStart = i, intEnd = skipDigits(s, i);
    std::size_t fracStart = intEnd, fracEnd = intEnd;
    if (intEnd < s.size() && s[intEnd] == '.') fracEnd = skipDigits(s, fracStart = intEnd + 1);
    if (intEnd == intStart && fracEnd == fracStart) return 0;

    // Built by pieces: GCC 12 sees a false overlap in a string assigned a literal here.
    std::string number;
    number.reserve(s.size() + 2);
    if (intEnd == intStart)
        number.push_back('0');
    else
        number.append(s.substr(intStart, intEnd - intStart));
    if (fracEnd > fracStart) {
        number.push_back('.');
        number.append(s.substr(fracStart, fracEnd - fracStart));
    }
    bool hugeExponent = false;
    std::size_t e = fracEnd;
    if (e < s.size() && (s[e] == 'E' || s[e] == 'e' || s[e] == 'D' || s[e] == 'd')) {
        std::size_t digits = e + 1;
        bool negativeExponent = false;
        if (digits < s.size() && (s[digits] == '+' || s[digits] == '-'))
            negativeExponent = s[digits++] == '-';
        std::size_t end = skipDigits(s, digits);
        if (end > digits) {
            number.append(negativeExponent ? "e-" : "e");
            number.append(s.substr(digits, end - digits));
            hugeExponent = !negativeExponent;
        }
    }
    double value = 0;
    auto read = std::from_chars(number.data(), number.data() + number.size(), value);
    if (read.ec == std::errc::result_out_of_range)
        value = hugeExponent ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -value : value;
}

}  // namespace

NumberText numberText(int32_t value) {
    NumberText text{};
    // Unsigned 32 bits hold every magnitude, the largest negative one included.
    const uint32_t magnitude = value < 0 ? 0u - uint32_t(value) : uint32_t(value);
    text.bytes[0] = value < 0 ? '-' : ' ';
    char* end = std::to_chars(text.bytes + 1, text.bytes + sizeof text.bytes - 1, magnitude).ptr;
    *end++ = ' ';
    text.size = std::size_t(end - text.bytes);
    return text;
}

std::string formatNumber(int32_t value) {
    return std::string(numberText(value).view());
}

double numberValue(std::string_view text) {
    std::string s = withoutBlanks(text);
    if (s.size() >= 2 && s[0] == '&') {
        if (s[1] == 'H' || s[1] == 'h') return radixValue(std::string_view(s).substr(2), 16);
        if (s[1] == 'O' || s[1] == 'o') return radixValue(std::string_view(s).substr(2), 8);
        return 0;
    }
    return decimalValue(s);
}

int32_t toInteger(double value) {
    double whole = std::floor(value);
    double fraction = value - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0)) whole += 1;
    // NaN fails both comparisons, so it is refused here too.
    if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) failWithError(error::overflow);
    return static_cast<int32_t>(whole);
}

}  // namespace recpad
