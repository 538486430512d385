// Numbers are taken apart as decimal text and put together digit by digit, as the decoder
// reads them, so a value typed and read back is the same text.
#include "records/field_encode.h"

#include <cstdlib>
#include <cstring>
#include <optional>

#include "records/float_formats.h"
#include "records/value_page.h"
#include "text/code_pages.h"

namespace recpad {

namespace {

__extension__ using Wide = unsigned __int128;

// A number as typed: its sign and its digits either side of the point.
struct TypedNumber {
    bool negative = false;
    bool sign = false;  // a sign was typed
    std::string whole, fraction;
};

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

std::string readNumber(std::string_view text, TypedNumber& n) {
    text = trimmed(text);
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        n.sign = true;
        n.negative = text[0] == '-';
        text.remove_prefix(1);
    }
    bool point = false;
    for (char c : text) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            (point ? n.fraction : n.whole) += c;
        } else {
            return std::string("not a digit: '") + c + "'";
        }
    }
    if (n.whole.empty() && n.fraction.empty()) return "no digits";
    return {};
}

// The field's stored digits (type.digits of them) for the number, or the refusal.
std::string storedDigits(const FieldType& t, const TypedNumber& n, std::string& digits) {
    if (n.negative && !t.isSigned) return "a sign for an unsigned field";
    std::string whole = n.whole, fraction = n.fraction;
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    const int scale = t.scale;
    const int digitsCount = t.digits;
    // All the value's digits from 10^(digits-1-scale) down to 10^-scale.
    const int wholeRoom = digitsCount - scale;  // digits before the point the field holds
    if (int(fraction.size()) > std::max(scale, 0))
        return "too many digits after the point (at most " + std::to_string(std::max(scale, 0)) +
               ")";
    if (int(whole.size()) > std::max(wholeRoom, 0))
        return "too many digits before the point (at most " +
               std::to_string(std::max(wholeRoom, 0)) + ")";
    std::string all =
        whole + fraction + std::string(std::size_t(std::max(scale, 0)) - fraction.size(), '0');
    if (scale < 0) {  // P's on the right: the last -scale digits must be zeros
        const auto zeros = std::size_t(-scale);
        if (all.size() >= zeros &&
            all.find_first_not_of('0', all.size() - zeros) != std::string::npos)
            return "the last " + std::to_string(zeros) + " digits before the point must be 0";
        all.resize(all.size() >= zeros ? all.size() - zeros : 0);
    }
    // P's on the left: the leading places after the point hold no digit.
    all.erase(0, std::min(all.find_first_not_of('0'), all.size()));
    if (int(all.size()) > digitsCount) return "digits where the picture " + t.picture + " has P";
    digits = std::string(std::size_t(digitsCount) - all.size(), '0') + all;
    return {};
}

std::string zoned(const Field& f, const std::string& digits, bool negative, const ValuePage& page) {
    const FieldType& t = f.type;
    std::string out;
    for (char d : digits) out += char(page.ebcdic ? 0xF0 + (d - '0') : d);
    if (t.isSigned && t.signSeparate) {
        const char sign = char(negative ? page.minus : page.plus);
        return t.signLeading ? sign + out : out + sign;
    }
    if (t.isSigned && !out.empty()) {
        char& at = t.signLeading ? out.front() : out.back();
        const int d = at & 0x0F;
        if (page.ebcdic) {
            at = char((negative ? 0xD0 : 0xC0) + d);
        } else if (negative) {
            at = char(0x70 + d);
        }
    }
    return out;
}

std::string packed(const Field& f, const std::string& digits, bool negative) {
    std::string nibbles = std::string(std::size_t(2 * f.length - 1) - digits.size(), '0') + digits;
    std::string out;
    for (std::size_t i = 0; i + 1 < nibbles.size(); i += 2)
        out += char(((nibbles[i] - '0') << 4) | (nibbles[i + 1] - '0'));
    const int sign = !f.type.isSigned ? 0x0F : negative ? 0x0D : 0x0C;
    out += char(((nibbles.back() - '0') << 4) | sign);
    return out;
}

std::string binary(const Field& f, const std::string& digits, bool negative, bool little) {
    Wide v = 0;
    for (char d : digits) v = v * 10 + Wide(d - '0');
    if (negative) v = ~v + 1;
    const auto n = std::size_t(f.length);
    std::string out(n, '\0');
    for (std::size_t i = 0; i < n; ++i) out[little ? i : n - 1 - i] = char(uint8_t(v >> (8 * i)));
    return out;
}

std::string floating(const Field& f, std::string_view text, const ValueOptions& o,
                     std::string& refusal) {
    const std::string typed(trimmed(text));
    char* end = nullptr;
    const long double v = std::strtold(typed.c_str(), &end);
    if (typed.empty() || end != typed.c_str() + typed.size()) {
        refusal = "not a number";
        return {};
    }
    const bool single = f.type.usage == Usage::float4;
    uint64_t bits = 0;
    // IEEE values are read in their own width: a long double rounded again can miss by a unit.
    if (o.ieeeFloat) {
        if (single) {
            const float x = std::strtof(typed.c_str(), nullptr);
            uint32_t b = 0;
            std::memcpy(&b, &x, 4);
            bits = b;
        } else {
            const double x = std::strtod(typed.c_str(), nullptr);
            std::memcpy(&bits, &x, 8);
        }
    } else {
        const std::optional<uint64_t> ibm =
            single ? std::optional<uint64_t>(toIbmSingle(v)) : toIbmDouble(v);
        if (!ibm) {
            refusal = "too large for the field";
            return {};
        }
        bits = *ibm;
    }
    const std::size_t n = single ? 4 : 8;
    std::string out(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        out[o.littleEndian ? i : n - 1 - i] = char(uint8_t(bits >> (8 * i)));
    return out;
}

// The next character of UTF-8 text, or U+FFFD for a byte that starts none.
char32_t nextCharacter(std::string_view text, std::size_t& at) {
    const auto b = static_cast<unsigned char>(text[at++]);
    const int more = b < 0x80 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (more < 0) return 0xFFFD;
    char32_t c = more == 0 ? b : b & (0x3F >> more);
    for (int i = 0; i < more; ++i) {
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80)
            return 0xFFFD;
        c = (c << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    return c;
}

std::string characters(const Field& f, std::string_view text, int page, std::string& refusal) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        const char32_t c = nextCharacter(text, at);
        const int b = byteShowing(page, c);
        if (b < 0) {
            refusal = "a character the code page cannot hold: '" +
                      std::string(text.substr(start, at - start)) + "'";
            return {};
        }
        out += char(b);
    }
    if (out.size() > std::size_t(f.length)) {
        refusal = "text longer than the field (" + std::to_string(f.length) + " bytes)";
        return {};
    }
    const std::string pad(std::size_t(f.length) - out.size(), char(valuePage(page).space));
    return f.type.justified ? pad + out : out + pad;
}

Encoding encodeNumber(const Field& f, std::string_view text, const ValueOptions& o) {
    const FieldType& t = f.type;
    TypedNumber n;
    Encoding e;
    e.refusal = readNumber(text, n);
    if (e.refusal.empty() && n.sign && !t.isSigned && t.usage != Usage::native && n.negative)
        e.refusal = "a sign for an unsigned field";
    std::string digits;
    if (e.refusal.empty()) e.refusal = storedDigits(t, n, digits);
    if (!e.refusal.empty()) return e;
    const bool negative = n.negative;  // "-0" stays negative, as a COBOL MOVE leaves it
    const ValuePage& page = valuePage(o.codePage);
    if (t.usage == Usage::display && t.blankWhenZero && !negative &&
        digits.find_first_not_of('0') == std::string::npos) {
        e.bytes = std::string(std::size_t(f.length), char(page.space));
    } else if (t.usage == Usage::display) {
        e.bytes = zoned(f, digits, negative, page);
    } else if (t.usage == Usage::packed) {
        e.bytes = packed(f, digits, negative);
    } else {
        e.bytes = binary(f, digits, negative, o.littleEndian);
    }
    return e;
}

}  // namespace

Encoding encodeValue(const Field& f, std::string_view text, const ValueOptions& o) {
    Encoding e;
    switch (f.type.usage) {
        case Usage::float4:
        case Usage::float8:
            e.bytes = floating(f, text, o, e.refusal);
            return e;
        case Usage::pointer:
            e.refusal = "a pointer is no value to type";
            return e;
        case Usage::display:
            if (f.type.category != Category::numeric) break;
            return encodeNumber(f, text, o);
        case Usage::binary:
        case Usage::native:
        case Usage::packed:
        case Usage::index:
            return encodeNumber(f, text, o);
        case Usage::text:
            break;
    }
    e.bytes = characters(f, text, o.codePage, e.refusal);
    return e;
}

}  // namespace recpad
