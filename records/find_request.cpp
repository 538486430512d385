#include "records/find_request.h"

#include "text/code_pages.h"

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

bool isOptionLetters(std::string_view word, std::string_view letters) {
    for (char c : word)
        if (letters.find(char(c & ~0x20)) == std::string_view::npos) return false;
    return true;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'a' && a[i] <= 'z' ? char(a[i] - 32) : a[i];
        const char y = b[i] >= 'a' && b[i] <= 'z' ? char(b[i] - 32) : b[i];
        if (x != y) return false;
    }
    return true;
}

void useField(FindRequest& request, const Field& field) {
    request.ranged = true;
    request.firstColumn = field.start;
    request.lastColumn = field.end();
}

// Blank-separated words that name a field leave the line for the request's columns; what is
// left is read as before. False when a field is named more than once.
bool takeFieldWords(std::string& text, const Layout* layout, std::string_view letters,
                    FindRequest& request) {
    if (layout == nullptr) return true;
    std::string rest;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string_view word = std::string_view(text).substr(at, end - at);
        const Field* field = isOptionLetters(word, letters) ? nullptr : fieldNamed(*layout, word);
        if (field != nullptr && request.ranged) return false;
        if (field != nullptr)
            useField(request, *field);
        else
            rest.append(word).append(" ");
        at = end + 1;
    }
    text = rest;
    return true;
}

// The options line with the letters given: B, U, X and the change's G and N.
std::optional<ChangeOptions> parseOptions(std::string_view options, const Layout* layout,
                                          std::string_view letters) {
    ChangeOptions result;
    FindRequest& request = result.find;
    std::string line(options);
    if (!takeFieldWords(line, layout, letters, request)) return std::nullopt;
    std::string text;
    for (char c : line)
        if (c != ' ') text += c;
    bool ranged = request.ranged;
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (isDigit(c)) {
            if (ranged || !readRange(text, at, request)) return std::nullopt;
            ranged = request.ranged = true;
            continue;
        }
        const char letter = char(c & ~0x20);
        if (letters.find(letter) == std::string_view::npos) return std::nullopt;
        if (letter == 'B') request.backward = true;
        if (letter == 'U') request.anyCase = true;
        if (letter == 'X') request.hex = true;
        if (letter == 'G') result.wholeFile = true;
        if (letter == 'N') result.withoutAsking = true;
        ++at;
    }
    return result;
}

TextBytes hexBytes(std::string_view text) {
    TextBytes result;
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        const int high = hexValue(text[at]);
        const int low = at + 1 < text.size() ? hexValue(text[at + 1]) : -1;
        if (high < 0 || low < 0) return {TextBytes::Fault::badHex, {}};
        result.bytes += char(high * 16 + low);
        at += 2;
    }
    if (result.bytes.empty()) result.fault = TextBytes::Fault::badHex;
    return result;
}

// The page's bytes as the ASCII characters they show; a byte that shows another as one that is
// no hex digit.
std::string asciiShown(std::string_view bytes, int page) {
    std::string ascii;
    for (char b : bytes) {
        const char32_t c = codePage(page).character[static_cast<unsigned char>(b)];
        ascii += c < 0x80 ? char(c) : '\xff';
    }
    return ascii;
}

TextBytes fromPage(const EncodedText& text) {
    if (text.missing) return {TextBytes::Fault::notInPage, {}, *text.missing};
    return {TextBytes::Fault::none, text.bytes};
}

}  // namespace

std::optional<FindRequest> parseFindOptions(std::string_view options, const Layout* layout) {
    std::optional<ChangeOptions> read = parseOptions(options, layout, "BUX");
    if (!read) return std::nullopt;
    return read->find;
}

std::optional<ChangeOptions> parseChangeOptions(std::string_view options, const Layout* layout) {
    return parseOptions(options, layout, "BUXGN");
}

const Field* fieldNamed(const Layout& layout, std::string_view name) {
    for (const Field& field : layout.fields)
        if (sameName(field.name, name)) return &field;
    const std::size_t open = name.find('(');
    if (open == std::string_view::npos || open == 0 || !name.ends_with(')')) return nullptr;
    std::size_t at = open + 1;
    const std::optional<int32_t> occurrence = readColumn(name, at);
    if (!occurrence || at != name.size() - 1 || *occurrence < 1) return nullptr;
    int32_t seen = 0;
    for (const Field& field : layout.fields)
        if (sameName(field.name, name.substr(0, open)) && ++seen == *occurrence) return &field;
    return nullptr;
}

bool takeColumns(FindRequest& request, std::string_view columns, const Layout* layout) {
    std::size_t at = 0;
    FindRequest read = request;
    if (readRange(columns, at, read) && at == columns.size()) {
        request = read;
        request.ranged = true;
        return true;
    }
    const Field* field = layout != nullptr ? fieldNamed(*layout, columns) : nullptr;
    if (field != nullptr) useField(request, *field);
    return field != nullptr;
}

TextBytes argumentBytes(std::string_view utf8, bool hex, int codePage) {
    return hex ? hexBytes(utf8) : fromPage(utf8InPage(utf8, codePage));
}

TextBytes pageBytes(std::string_view typed, bool hex, int codePage) {
    if (hex) return hexBytes(asciiShown(typed, codePage));
    return {TextBytes::Fault::none, std::string(typed)};
}

}  // namespace recpad
