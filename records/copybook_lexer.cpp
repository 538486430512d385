#include "records/copybook_lexer.h"

#include <cctype>

namespace recpad {

namespace {

bool isWordByte(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\f';
}

// A period, comma or semicolon ends what comes before it only when a blank or the end follows.
bool separatorAt(const std::string& text, std::size_t at) {
    return at + 1 >= text.size() || isSpace(text[at + 1]);
}

int hexDigit(char c) {
    if (isDigit(c)) return c - '0';
    const char upper = char(std::toupper(static_cast<unsigned char>(c)));
    return upper >= 'A' && upper <= 'F' ? upper - 'A' + 10 : -1;
}

}  // namespace

Token Lexer::next() {
    const std::string& s = source.text;
    while (at < s.size() &&
           (isSpace(s[at]) || ((s[at] == ',' || s[at] == ';') && separatorAt(s, at))))
        ++at;
    Token t;
    t.at = source.positions[at];
    if (at >= s.size()) return t;
    const char c = s[at];
    if (c == '.' && (separatorAt(s, at) || !isDigit(s[at + 1]))) {
        ++at;
        t.kind = Token::Kind::period;
        return t;
    }
    const bool signedNumber =
        (c == '+' || c == '-') && at + 1 < s.size() && (isDigit(s[at + 1]) || s[at + 1] == '.');
    if (signedNumber || c == '.' || isDigit(c)) {
        std::size_t end = at + 1;
        bool point = c == '.';
        while (end < s.size() && (isDigit(s[end]) || (s[end] == '.' && !point &&
                                                      end + 1 < s.size() && isDigit(s[end + 1])))) {
            point = point || s[end] == '.';
            ++end;
        }
        // A word that starts with digits ("05", "9A"): the word goes on.
        if (!signedNumber && !point && end < s.size() && isWordByte(s[end])) {
            while (end < s.size() && isWordByte(s[end])) ++end;
        }
        t.kind = signedNumber || point ? Token::Kind::number : Token::Kind::word;
        t.text = s.substr(at, end - at);
        for (char& b : t.text) b = char(std::toupper(static_cast<unsigned char>(b)));
        at = end;
        return t;
    }
    const bool hex =
        (c == 'X' || c == 'x') && at + 1 < s.size() && (s[at + 1] == '\'' || s[at + 1] == '"');
    if (hex) ++at;
    if (s[at] == '\'' || s[at] == '"') {
        const char quote = s[at++];
        for (;;) {
            if (at >= s.size() || s[at] == '\n') {
                t.kind = Token::Kind::bad;
                t.text = "a literal that is not closed";
                return t;
            }
            if (s[at] == quote && at + 1 < s.size() && s[at + 1] == quote) {
                t.text += quote;
                at += 2;
            } else if (s[at] == quote) {
                ++at;
                break;
            } else {
                t.text += s[at++];
            }
        }
        t.kind = Token::Kind::text;
        if (!hex) return t;
        std::string bytes;
        for (std::size_t i = 0; i < t.text.size(); i += 2) {
            const int high = hexDigit(t.text[i]);
            const int low = i + 1 < t.text.size() ? hexDigit(t.text[i + 1]) : -1;
            if (high < 0 || low < 0) {
                t.kind = Token::Kind::bad;
                t.text = "a hexadecimal literal with an odd count or a byte that is no hex digit";
                return t;
            }
            bytes += char(high * 16 + low);
        }
        t.kind = Token::Kind::hex;
        t.text = bytes;
        return t;
    }
    if (isWordByte(c)) {
        const std::size_t start = at;
        while (at < s.size() && isWordByte(s[at])) ++at;
        t.kind = Token::Kind::word;
        t.text = s.substr(start, at - start);
        for (char& b : t.text) b = char(std::toupper(static_cast<unsigned char>(b)));
        return t;
    }
    t.kind = Token::Kind::other;
    t.text = std::string(1, s[at++]);
    return t;
}

Token Lexer::picture() {
    const std::string& s = source.text;
    while (at < s.size() && isSpace(s[at])) ++at;
    Token t;
    t.at = source.positions[at];
    const std::size_t start = at;
    while (at < s.size() && !isSpace(s[at]) &&
           !((s[at] == '.' || s[at] == ',' || s[at] == ';') && separatorAt(s, at)))
        ++at;
    t.kind = at > start ? Token::Kind::word : Token::Kind::end;
    t.text = s.substr(start, at - start);
    for (char& b : t.text) b = char(std::toupper(static_cast<unsigned char>(b)));
    return t;
}

std::string tokenShown(const Token& token) {
    switch (token.kind) {
        case Token::Kind::period:
            return "the period";
        case Token::Kind::end:
            return "the end of the copybook";
        case Token::Kind::text:
        case Token::Kind::hex:
            return "a literal";
        default:
            return "\"" + token.text + "\"";
    }
}

}  // namespace recpad
