// A long double holds a 64-bit fraction, so every IBM value, even a 56-bit COMP-2, passes
// through it exactly.
#include "records/float_formats.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace recpad {

namespace {

constexpr int exponentBias = 64;

template <class Bits>
long double fromIbm(Bits bits, int fractionBits) {
    const int totalBits = int(sizeof(Bits)) * 8;
    const bool negative = (bits >> (totalBits - 1)) & 1;
    const int exponent = int((bits >> (totalBits - 8)) & 0x7F) - exponentBias;
    const Bits fraction = bits & ((Bits(1) << fractionBits) - 1);
    const long double value =
        std::ldexp(static_cast<long double>(fraction), 4 * exponent - fractionBits);
    return negative ? -value : value;
}

template <class Bits>
std::optional<Bits> toIbm(long double value, int fractionBits) {
    const int totalBits = int(sizeof(Bits)) * 8;
    const Bits sign = std::signbit(value) ? Bits(1) << (totalBits - 1) : 0;
    long double a = std::fabs(value);
    if (a == 0) return sign;
    if (!std::isfinite(a)) return std::nullopt;
    int binary = 0;
    std::frexp(a, &binary);  // a = m * 2^binary, 0.5 <= m < 1
    int exponent = binary >= 0 ? (binary + 3) / 4 : -((-binary) / 4);
    long double fraction = std::nearbyint(std::ldexp(a, fractionBits - 4 * exponent));
    if (fraction >= std::ldexp(1.0L, fractionBits)) {
        fraction = std::nearbyint(fraction / 16);
        ++exponent;
    }
    if (exponent + exponentBias > 127) return std::nullopt;
    if (exponent + exponentBias < 0) return sign;  // below the smallest: zero
    return Bits(sign | (Bits(exponent + exponentBias) << (totalBits - 8)) |
                static_cast<Bits>(fraction));
}

// The fewest significant digits that read back, through `encode`, as `bits`.
template <class Bits, class Encode>
std::string shortestText(long double value, Bits bits, int mostDigits, Encode encode) {
    char text[64];
    for (int digits = 1; digits <= mostDigits; ++digits) {
        std::snprintf(text, sizeof text, "%.*Lg", digits, value);
        const std::optional<Bits> back = encode(std::strtold(text, nullptr));
        if (back && *back == bits) break;
    }
    return value == 0 ? std::string("0") : std::string(text);
}

}  // namespace

long double fromIbmSingle(uint32_t bits) {
    return fromIbm<uint32_t>(bits, 24);
}

long double fromIbmDouble(uint64_t bits) {
    return fromIbm<uint64_t>(bits, 56);
}

std::optional<uint32_t> toIbmSingle(long double value) {
    return toIbm<uint32_t>(value, 24);
}

std::optional<uint64_t> toIbmDouble(long double value) {
    return toIbm<uint64_t>(value, 56);
}

std::string ibmSingleText(uint32_t bits) {
    // An unnormalized value reads back normalized: compare values, not bits.
    const long double value = fromIbmSingle(bits);
    const auto normal = toIbmSingle(value);
    return shortestText<uint32_t>(value, normal.value_or(bits), 12, toIbmSingle);
}

std::string ibmDoubleText(uint64_t bits) {
    const long double value = fromIbmDouble(bits);
    const auto normal = toIbmDouble(value);
    return shortestText<uint64_t>(value, normal.value_or(bits), 21, toIbmDouble);
}

std::string ieeeSingleText(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value);
    return value == 0 ? std::string("0") : std::string(text, end.ptr);
}

std::string ieeeDoubleText(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value);
    return value == 0 ? std::string("0") : std::string(text, end.ptr);
}

}  // namespace recpad
