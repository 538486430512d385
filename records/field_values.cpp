// Decimal fields never pass through binary floating point: their digits are collected as text
// and the point is put in where V and P say. Binary fields go through 128-bit integers; only
// COMP-1 and COMP-2, binary fractions themselves, are printed as the shortest decimal that reads
// back as the same value.
#include "records/field_values.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "records/float_formats.h"
#include "records/value_page.h"

namespace recpad {

namespace {

using Bytes = const unsigned char*;
__extension__ using Wide = unsigned __int128;  // 16-byte binary fields
constexpr int maxDigitText = 40;               // 38 digits, or the 39 of a 16-byte binary
// Digits are copied maxDigitText at a time, a size the compiler copies without a call; the
// output has room for it (valueSlack).
constexpr std::size_t copySize = maxDigitText;

// What a number's decoder collects: its digits, most significant first, and its sign.
struct Digits {
    char digit[2 * maxDigitText];
    int count = 0;
    bool negative = false;
};

bool allZero(const char* from, const char* to) {
    return std::all_of(from, to, [](char c) { return c == '0'; });
}

// The digits with the point where the scale puts it: "19.00", "0.0012", "12300". Zero has no
// sign, as a COBOL program shows it.
char* writeDecimal(char* out, const Digits& d, int scale) {
    const int keep = scale > 0 ? scale + 1 : 1;  // digits kept, leading zeros or not
    int first = 0;
    while (d.count - first > keep && d.digit[first] == '0') ++first;
    const int count = d.count - first;
    const char* digits = d.digit + first;
    const bool zero = allZero(digits, digits + count);
    if (d.negative && !zero) *out++ = '-';
    if (scale > 0 && count <= scale) {  // P's left of the digits: "0.00012"
        *out++ = '0';
        *out++ = '.';
        for (int i = count; i < scale; ++i) *out++ = '0';
        std::memcpy(out, digits, copySize);
        return out + count;
    }
    const int whole = count - std::max(scale, 0);
    std::memcpy(out, digits, copySize);
    out += whole;
    if (scale > 0) {
        *out++ = '.';
        std::memcpy(out, digits + whole, copySize);
        out += scale;
    } else if (!zero) {
        std::memset(out, '0', std::size_t(-scale));
        out += -scale;
    }
    return out;
}

ValueFault faultAt(ValueFault::Kind kind, const Field& f, std::size_t index, int nibble = 0) {
    return {kind, f.start + int32_t(index), nibble};
}

// An overpunched digit, its sign set in `negative`; -1 when it is none.
int signedDigit(unsigned char b, bool ebcdic, bool& negative) {
    if (ebcdic) {
        const int zone = b >> 4, digit = b & 0x0F;
        if (digit > 9) return -1;
        negative = zone == 0xD || zone == 0xB;
        return negative || zone == 0xF || zone == 0xC || zone == 0xA || zone == 0xE ? digit : -1;
    }
    // Both ASCII conventions: { A-I and } J-R, and 0x70-0x79 for the negative digits.
    negative = false;
    if (b >= '0' && b <= '9') return b - '0';
    if (b == '{') return 0;
    if (b >= 'A' && b <= 'I') return b - 'A' + 1;
    negative = true;
    if (b == '}') return 0;
    if (b >= 'J' && b <= 'R') return b - 'J' + 1;
    if (b >= 0x70 && b <= 0x79) return b - 0x70;
    return -1;
}

int plainDigit(unsigned char b, bool ebcdic) {
    const unsigned char zero = ebcdic ? 0xF0 : '0';
    return b >= zero && b <= zero + 9 ? b - zero : -1;
}

ValueFault decodeZoned(const Field& f, Bytes p, std::size_t n, const ValuePage& page, Digits& d) {
    const FieldType& t = f.type;
    std::size_t first = 0, last = n;  // the digits
    std::size_t signAt = n;           // the byte holding the sign, if any
    if (t.isSigned) signAt = t.signLeading ? 0 : n - 1;
    if (t.blankWhenZero &&
        std::all_of(p, p + n, [&](unsigned char b) { return b == page.space; })) {
        d.count = 1;
        d.digit[0] = '0';
        return {};
    }
    if (t.signSeparate) {
        if (p[signAt] != page.plus && p[signAt] != page.minus)
            return faultAt(ValueFault::Kind::noSign, f, signAt);
        d.negative = p[signAt] == page.minus;
        t.signLeading ? ++first : --last;
        signAt = n;
    }
    for (std::size_t i = first; i < last; ++i) {
        int digit = 0;
        if (i == signAt) {
            digit = signedDigit(p[i], page.ebcdic, d.negative);
            if (digit < 0) return faultAt(ValueFault::Kind::notASignedDigit, f, i);
        } else {
            digit = plainDigit(p[i], page.ebcdic);
            // An unsigned field's last digit may still carry a plus zone, as a MOVE leaves it.
            if (digit < 0 && !t.isSigned && i == last - 1) {
                digit = signedDigit(p[i], page.ebcdic, d.negative);
                if (d.negative) return faultAt(ValueFault::Kind::minusUnsigned, f, i);
            }
            if (digit < 0) return faultAt(ValueFault::Kind::notADigit, f, i);
        }
        if (d.count < maxDigitText) d.digit[d.count++] = char('0' + digit);
    }
    return {};
}

// Each byte's two digits, or a byte that holds a nibble above 9.
struct PackedPairs {
    std::array<std::array<char, 2>, 256> digits{};
    std::array<bool, 256> valid{};
    PackedPairs() {
        for (int b = 0; b < 256; ++b) {
            digits[std::size_t(b)] = {char('0' + (b >> 4)), char('0' + (b & 15))};
            valid[std::size_t(b)] = (b >> 4) <= 9 && (b & 15) <= 9;
        }
    }
};
const PackedPairs packedPairs;

ValueFault decodePacked(const Field& f, Bytes p, std::size_t n, Digits& d) {
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (!packedPairs.valid[p[i]]) {
            const bool high = (p[i] >> 4) > 9;
            return faultAt(ValueFault::Kind::badDigitNibble, f, i, high ? p[i] >> 4 : p[i] & 15);
        }
        std::memcpy(d.digit + 2 * i, packedPairs.digits[p[i]].data(), 2);
    }
    d.count = int(2 * n - 1);
    const int high = p[n - 1] >> 4, low = p[n - 1] & 0x0F;
    if (high > 9) return faultAt(ValueFault::Kind::badDigitNibble, f, n - 1, high);
    d.digit[2 * n - 2] = char('0' + high);
    if (low < 0x0A) return faultAt(ValueFault::Kind::badSignNibble, f, n - 1, low);
    d.negative = low == 0x0B || low == 0x0D;
    if (d.negative && !f.type.isSigned)
        return faultAt(ValueFault::Kind::minusUnsigned, f, n - 1, low);
    return {};
}

// Packed fields of up to 19 digits, the common ones, go through a 64-bit integer: a byte's two
// digits at a time in, two digits at a time out.
struct PackedValues {
    std::array<int8_t, 256> pair{};  // the byte's two digits as 0-99, or -1
    PackedValues() {
        for (int b = 0; b < 256; ++b)
            pair[std::size_t(b)] =
                (b >> 4) <= 9 && (b & 15) <= 9 ? int8_t((b >> 4) * 10 + (b & 15)) : int8_t(-1);
    }
};
const PackedValues packedValues;

constexpr std::size_t smallPackedBytes = 10;

bool readSmallPacked(Bytes p, std::size_t n, uint64_t& value) {
    uint64_t v = 0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const int pair = static_cast<unsigned char>(packedValues.pair[p[i]]);
        if (pair == 0xFF) return false;
        v = v * 100 + uint64_t(pair);
    }
    const int high = p[n - 1] >> 4;
    if (high > 9) return false;
    value = v * 10 + uint64_t(high);
    return true;
}

struct DigitPairs {
    std::array<char, 200> text{};
    DigitPairs() {
        for (std::size_t i = 0; i < 100; ++i) {
            text[2 * i] = char('0' + i / 10);
            text[2 * i + 1] = char('0' + i % 10);
        }
    }
};
const DigitPairs digitPairs;

// A 64-bit magnitude as writeDecimal writes digits.
char* writeScaled(char* out, uint64_t magnitude, bool negative, int scale) {
    Digits d;
    char* end = d.digit + maxDigitText;
    char* at = end;
    while (magnitude >= 100) {
        at -= 2;
        std::memcpy(at, &digitPairs.text[std::size_t(2 * (magnitude % 100))], 2);
        magnitude /= 100;
    }
    if (magnitude >= 10) {
        at -= 2;
        std::memcpy(at, &digitPairs.text[std::size_t(2 * magnitude)], 2);
    } else {
        *--at = char('0' + magnitude);
    }
    d.count = int(end - at);
    std::memmove(d.digit, at, copySize);
    d.negative = negative;
    return writeDecimal(out, d, scale);
}

char* writeSmallPacked(char* out, const Field& f, Bytes p, std::size_t n, ValueFault& fault) {
    uint64_t value = 0;
    const int sign = p[n - 1] & 0x0F;
    const bool negative = sign == 0x0B || sign == 0x0D;
    if (!readSmallPacked(p, n, value) || sign < 0x0A || (negative && !f.type.isSigned)) {
        Digits d;
        fault = decodePacked(f, p, n, d);  // says which nibble is wrong
        return nullptr;
    }
    return writeScaled(out, value, negative, f.type.scale);
}

Wide readUnsigned(Bytes p, std::size_t n, bool littleEndian) {
    Wide v = 0;
    for (std::size_t i = 0; i < n; ++i) v = (v << 8) | p[littleEndian ? n - 1 - i : i];
    return v;
}

void wideDigits(Wide magnitude, Digits& d) {
    char reversed[maxDigitText];
    int count = 0;
    do {
        reversed[count++] = char('0' + int(magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0 && count < maxDigitText);
    for (int i = 0; i < count; ++i) d.digit[i] = reversed[count - 1 - i];
    d.count = count;
}

void decodeBinary(const Field& f, Bytes p, std::size_t n, bool littleEndian, Digits& d) {
    Wide v = readUnsigned(p, n, littleEndian);
    const bool isSigned = f.type.isSigned || f.type.usage == Usage::index;
    const Wide top = Wide(1) << (n * 8 - 1);
    if (isSigned && (v & top) != 0) {
        d.negative = true;
        // Two's complement of n bytes: the magnitude is 2^(8n) - v.
        v = n == 16 ? ~v + 1 : (Wide(1) << (n * 8)) - v;
    }
    wideDigits(v, d);
}

char* writeText(char* out, const std::string& text) {
    return std::copy(text.begin(), text.end(), out);
}

// An IEEE float's bits as their number: a float of 4 bytes, a double of 8.
float ieeeSingle(Wide bits) {
    float v = 0;
    const auto b = uint32_t(bits);
    std::memcpy(&v, &b, 4);
    return v;
}

double ieeeDouble(Wide bits) {
    double v = 0;
    const auto b = uint64_t(bits);
    std::memcpy(&v, &b, 8);
    return v;
}

bool ieeeFinite(Wide bits, std::size_t n) {
    return n == 4 ? std::isfinite(ieeeSingle(bits)) : std::isfinite(ieeeDouble(bits));
}

char* writeFloat(char* out, Bytes p, std::size_t n, const ValueOptions& o, ValueFault& fault,
                 const Field& f) {
    const Wide bits = readUnsigned(p, n, o.littleEndian);
    if (!o.ieeeFloat)
        return writeText(out,
                         n == 4 ? ibmSingleText(uint32_t(bits)) : ibmDoubleText(uint64_t(bits)));
    if (!ieeeFinite(bits, n)) return fault = faultAt(ValueFault::Kind::notFinite, f, 0), nullptr;
    return writeText(out,
                     n == 4 ? ieeeSingleText(ieeeSingle(bits)) : ieeeDoubleText(ieeeDouble(bits)));
}

char* writePointer(char* out, Bytes p, std::size_t n, bool littleEndian) {
    static constexpr char hex[] = "0123456789ABCDEF";
    *out++ = '0';
    *out++ = 'x';
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char b = p[littleEndian ? n - 1 - i : i];
        *out++ = hex[b >> 4];
        *out++ = hex[b & 0x0F];
    }
    return out;
}

// Text through the code page, trailing blanks dropped; a CSV schema's field loses its leading
// ones too, as its CSV export drops them.
char* writeCharacters(char* out, Bytes p, std::size_t n, const ValuePage& page, bool both,
                      bool kept) {
    while (!kept && n > 0 && p[n - 1] == page.space) --n;
    while (both && !kept && n > 0 && p[0] == page.space) {
        ++p;
        --n;
    }
    for (std::size_t i = 0; i < n; ++i) {
        std::memcpy(out, page.utf8[p[i]].data(), 4);
        out += page.utf8Length[p[i]];
    }
    return out;
}

}  // namespace

std::string faultText(const ValueFault& fault) {
    static constexpr char hex[] = "0123456789ABCDEF";
    const std::string column = std::to_string(fault.column);
    switch (fault.kind) {
        case ValueFault::Kind::none:
            return {};
        case ValueFault::Kind::notADigit:
            return "not a digit at column " + column;
        case ValueFault::Kind::notASignedDigit:
            return "no signed digit at column " + column;
        case ValueFault::Kind::noSign:
            return "no + or - sign at column " + column;
        case ValueFault::Kind::badDigitNibble:
            return std::string("bad digit nibble ") + hex[fault.nibble & 15] + " at column " +
                   column;
        case ValueFault::Kind::badSignNibble:
            return std::string("bad sign nibble ") + hex[fault.nibble & 15];
        case ValueFault::Kind::minusUnsigned:
            return "a minus sign in an unsigned field at column " + column;
        case ValueFault::Kind::notFinite:
            return "not a finite number";
        case ValueFault::Kind::pastRecord:
            return "the record ends at column " + std::to_string(fault.column - 1);
    }
    return {};
}

std::size_t maxValueBytes(const Field& f) {
    const FieldType& t = f.type;
    switch (t.usage) {
        case Usage::display:
            if (t.category != Category::numeric) break;
            [[fallthrough]];
        case Usage::binary:
        case Usage::native:
        case Usage::packed:
        case Usage::index:
            return std::size_t(maxDigitText + std::abs(int(t.scale)) + 4) + valueSlack;
        case Usage::float4:
        case Usage::float8:
            return 40 + valueSlack;
        case Usage::pointer:
            return 2 + 2 * std::size_t(f.length);
        case Usage::text:
            break;
    }
    return 3 * std::size_t(f.length);
}

char* writeValue(char* out, const Field& f, std::string_view record, const ValueOptions& o,
                 ValueFault& fault) {
    const auto* p = reinterpret_cast<Bytes>(record.data()) + (f.start - 1);
    const auto n = std::size_t(f.length);
    Digits d;
    switch (f.type.usage) {
        case Usage::display:
            if (f.type.category != Category::numeric) break;
            fault = decodeZoned(f, p, n, valuePage(o.codePage), d);
            return fault.faulty() ? nullptr : writeDecimal(out, d, f.type.scale);
        case Usage::packed:
            if (n <= smallPackedBytes) return writeSmallPacked(out, f, p, n, fault);
            fault = decodePacked(f, p, n, d);
            return fault.faulty() ? nullptr : writeDecimal(out, d, f.type.scale);
        case Usage::binary:
        case Usage::native:
        case Usage::index:
            decodeBinary(f, p, n, o.littleEndian, d);
            return writeDecimal(out, d, f.type.usage == Usage::index ? 0 : f.type.scale);
        case Usage::float4:
        case Usage::float8:
            return writeFloat(out, p, n, o, fault, f);
        case Usage::pointer:
            return writePointer(out, p, n, o.littleEndian);
        case Usage::text:
            break;
    }
    return writeCharacters(out, p, n, valuePage(o.codePage), f.type.usage == Usage::text,
                           f.type.blanksKept);
}

bool canBeInvalid(const Field& f, const ValueOptions& o) {
    switch (f.type.usage) {
        case Usage::display:
            return f.type.category == Category::numeric;
        case Usage::packed:
            return true;
        case Usage::float4:
        case Usage::float8:
            return o.ieeeFloat;
        default:
            return false;
    }
}

ValueFault valueFault(const Field& f, std::string_view record, const ValueOptions& o) {
    if (std::size_t(f.end()) > record.size())
        return {ValueFault::Kind::pastRecord, int32_t(record.size()) + 1, 0};
    const auto* p = reinterpret_cast<Bytes>(record.data()) + (f.start - 1);
    const auto n = std::size_t(f.length);
    Digits d;
    switch (f.type.usage) {
        case Usage::display:
            if (f.type.category != Category::numeric) return {};
            return decodeZoned(f, p, n, valuePage(o.codePage), d);
        case Usage::packed:
            return decodePacked(f, p, n, d);
        case Usage::float4:
        case Usage::float8:
            if (!o.ieeeFloat || ieeeFinite(readUnsigned(p, n, o.littleEndian), n)) return {};
            return faultAt(ValueFault::Kind::notFinite, f, 0);
        default:
            return {};
    }
}

ValueFault appendValue(std::string& out, const Field& f, std::string_view record,
                       const ValueOptions& o) {
    ValueFault fault;
    if (std::size_t(f.end()) > record.size())
        return {ValueFault::Kind::pastRecord, int32_t(record.size()) + 1, 0};
    const std::size_t before = out.size();
    out.resize(before + maxValueBytes(f) + 4);
    char* end = writeValue(out.data() + before, f, record, o, fault);
    out.resize(end ? std::size_t(end - out.data()) : before);
    return fault;
}

}  // namespace recpad
