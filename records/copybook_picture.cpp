// Repeat counts are expanded as the string is read: "S9(7)V99" is S, seven 9s, V, two 9s.
#include "records/copybook_picture.h"

#include <cctype>

namespace recpad {

namespace {

constexpr int maxDigits = 38;
constexpr int32_t maxCount = 1 << 20;

bool isEditSymbol(char c) {
    switch (c) {
        case 'Z':
        case '*':
        case ',':
        case '.':
        case '+':
        case '-':
        case 'B':
        case '0':
        case '/':
        case '$':
            return true;
        default:
            return false;
    }
}

// The picture read so far.
struct PictureCounts {
    int32_t nines = 0, xs = 0, as = 0, edits = 0, size = 0;
    int32_t scale = 0;
    bool sign = false, point = false;
    bool ninesAfterPoint = false;
};

// One symbol, `count` times; a problem, or empty.
std::string addSymbol(PictureCounts& p, char symbol, int32_t count, bool first) {
    switch (symbol) {
        case 'S':
            if (!first || count != 1) return "S may come only once, first";
            p.sign = true;
            return {};
        case 'V':
            if (p.point || count != 1) return "V may come only once";
            p.point = true;
            return {};
        case 'P':
            // Left of the digits (or right of the point) the P's are places after the point;
            // right of the digits they are zeros before it.
            if (p.nines > 0 && !p.point) {
                p.scale -= count;
            } else if (!p.ninesAfterPoint) {
                p.scale += count;
            } else {
                return "P may stand only at either end of the digits";
            }
            return {};
        case '9':
            p.nines += count;
            if (p.point) {
                p.scale += count;
                p.ninesAfterPoint = true;
            }
            break;
        case 'X':
            p.xs += count;
            break;
        case 'A':
            p.as += count;
            break;
        case 'C':  // CR and DB: two bytes each
        case 'D':
            p.edits += count;
            p.size += count;
            break;
        default:
            if (!isEditSymbol(symbol)) return std::string("'") + symbol + "' is no picture symbol";
            p.edits += count;
            break;
    }
    p.size += count;
    return {};
}

Category categoryOf(const PictureCounts& p) {
    if (p.edits > 0) return Category::edited;
    if (p.xs > 0 || (p.as > 0 && p.nines > 0)) return Category::alphanumeric;
    if (p.as > 0) return Category::alphabetic;
    return Category::numeric;
}

// A repeat count "(n)" at `at`; 0 when there is none, -1 when it is bad.
int32_t readCount(std::string_view text, std::size_t& at) {
    if (at >= text.size() || text[at] != '(') return 0;
    int32_t count = 0;
    std::size_t i = at + 1;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && count < maxCount)
        count = count * 10 + (text[i++] - '0');
    if (i >= text.size() || text[i] != ')' || count == 0 || count >= maxCount) return -1;
    at = i + 1;
    return count;
}

}  // namespace

PictureReading readPicture(std::string_view text) {
    PictureReading r;
    r.type.picture = std::string(text);
    PictureCounts p;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        char symbol = text[at++];
        if ((symbol == 'C' && at < text.size() && text[at] == 'R') ||
            (symbol == 'D' && at < text.size() && text[at] == 'B')) {
            ++at;
        } else if (symbol == 'C' || symbol == 'D') {
            return {r.type, 0, std::string("'") + symbol + "' is no picture symbol", start};
        }
        int32_t count = readCount(text, at);
        if (count < 0) return {r.type, 0, "a repeat count that is no number from 1", start};
        std::string problem = addSymbol(p, symbol, count == 0 ? 1 : count, start == 0);
        if (!problem.empty()) return {r.type, 0, problem, start};
    }
    if (p.nines + p.xs + p.as + p.edits == 0)
        return {r.type, 0, "a picture needs a 9, an X or an A", 0};
    r.type.category = categoryOf(p);
    if (r.type.category == Category::numeric && p.nines > maxDigits)
        return {r.type, 0, "a number may have at most 38 digits", 0};
    if (r.type.category != Category::numeric && (p.sign || p.point))
        return {r.type, 0, "S and V go only with 9 and P", 0};
    if (p.scale > 64 || p.scale < -64) return {r.type, 0, "too many P's", 0};
    r.type.digits = uint8_t(r.type.category == Category::numeric ? p.nines : 0);
    r.type.scale = int16_t(p.scale);
    r.type.isSigned = p.sign;
    r.size = p.size;
    return r;
}

}  // namespace recpad
