#include "records/find_request.h"

namespace recpad {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Digits from `at` on, read as a column number; none, or one beyond 32 bits, gives nothing.
std::optional<int32_t> readColumn(std::string_view text, std::size_t& at) {
    int64_t value = 0;
    const std::size_t start = at;
    for (; at < text.size() && isDigit(text[at]); ++at) {
        value = value * 10 + (text[at] - '0');
        if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    }
    if (at == start) return std::nullopt;
    return int32_t(value);
}

// m-n or m- at `at`, into the request.
bool readRange(std::string_view text, std::size_t& at, FindRequest& request) {
    const std::optional<int32_t> first = readColumn(text, at);
    if (!first || *first < 1 || at >= text.size() || text[at] != '-') return false;
    ++at;
    request.firstColumn = *first;
    if (at < text.size() && isDigit(text[at])) {
        const std::optional<int32_t> last = readColumn(text, at);
        if (!last || *last < *first) return false;
        request.lastColumn = *last;
    }
    return true;
}

int hexValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<FindRequest> parseFindOptions(std::string_view options) {
    std::string text;
    for (char c : options)
        if (c != ' ') text += c;
    FindRequest request;
    bool ranged = false;
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (isDigit(c)) {
            if (ranged || !readRange(text, at, request)) return std::nullopt;
            ranged = true;
            continue;
        }
        if (c == 'B' || c == 'b')
            request.backward = true;
        else if (c == 'U' || c == 'u')
            request.anyCase = true;
        else if (c == 'X' || c == 'x')
            request.hex = true;
        else
            return std::nullopt;
        ++at;
    }
    return request;
}

bool takeFindText(FindRequest& request, std::string_view text) {
    std::string bytes;
    if (!request.hex) {
        bytes = text;
    } else {
        for (std::size_t at = 0; at < text.size();) {
            if (text[at] == ' ') {
                ++at;
                continue;
            }
            const int high = hexValue(text[at]);
            const int low = at + 1 < text.size() ? hexValue(text[at + 1]) : -1;
            if (high < 0 || low < 0) return false;
            bytes += char(high * 16 + low);
            at += 2;
        }
        if (bytes.empty()) return false;
    }
    request.bytes = std::move(bytes);
    return true;
}

}  // namespace recpad
