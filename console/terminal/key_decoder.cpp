// Terminal input bytes to keys. Escape sequences are matched whole against a table;
// one that is complete but unknown is dropped whole, so it never types loose bytes.
#include "console/terminal/key_decoder.h"

#include <algorithm>

#include "base/keys.h"
#include "text/glyphs.h"

namespace recpad {

namespace {

using control::backspace;
constexpr unsigned char esc = control::escape;

struct Sequence {
    std::string_view bytes;  // what follows the Esc
    unsigned char scanCode;
};

// xterm's CSI and SS3 forms, the VT220 forms, rxvt's and the Linux console's.
constexpr Sequence sequences[] = {
    {"[A", scan::up},
    {"[B", scan::down},
    {"[C", scan::right},
    {"[D", scan::left},
    {"OA", scan::up},
    {"OB", scan::down},
    {"OC", scan::right},
    {"OD", scan::left},
    {"[H", scan::home},
    {"[1~", scan::home},
    {"[7~", scan::home},
    {"OH", scan::home},
    {"[F", scan::end},
    {"[4~", scan::end},
    {"[8~", scan::end},
    {"OF", scan::end},
    {"[2~", scan::ins},
    {"[3~", scan::del},
    {"[5~", scan::pgUp},
    {"[6~", scan::pgDn},
    {"[5;5~", scan::ctrlPgUp},
    {"[6;5~", scan::ctrlPgDn},
    {"[5^", scan::ctrlPgUp},
    {"[6^", scan::ctrlPgDn},
    {"[Z", scan::shiftTab},
    {"[1;5D", scan::ctrlLeft},
    {"[1;5C", scan::ctrlRight},
    {"[1;5F", scan::ctrlEnd},
    {"[8^", scan::ctrlEnd},
    {"Od", scan::ctrlLeft},
    {"Oc", scan::ctrlRight},
    {"[1;5H", 119},
    {"[7^", 119},
    {"OP", scan::f1},
    {"OQ", scan::f1 + 1},
    {"OR", scan::f1 + 2},
    {"OS", scan::f1 + 3},
    {"[11~", scan::f1},
    {"[12~", scan::f1 + 1},
    {"[13~", scan::f1 + 2},
    {"[14~", scan::f1 + 3},
    {"[15~", scan::f1 + 4},
    {"[17~", scan::f1 + 5},
    {"[18~", scan::f1 + 6},
    {"[19~", scan::f1 + 7},
    {"[20~", scan::f1 + 8},
    {"[21~", scan::f10},
    {"[23~", scan::f11},
    {"[24~", scan::f12},
    {"[[A", scan::f1},
    {"[[B", scan::f1 + 1},
    {"[[C", scan::f1 + 2},
    {"[[D", scan::f1 + 3},
    {"[[E", scan::f1 + 4},
};

// Reports a terminal sends without a key being pressed: focus in and out (mode 1004). The paste
// markers (mode 2004) are matched on their own, and the X10 mouse report by its length.
constexpr std::string_view reports[] = {"[I", "[O"};
constexpr std::string_view pasteStartMarker = "[200~", pasteEndMarker = "\x1b[201~";
// ESC [ M and three bytes, each of them any value: button and column and row plus 32.
constexpr std::string_view x10Mouse = "[M";
constexpr std::size_t x10MouseLength = 6;

DecodedKey key(Key k, std::size_t used) {
    return {DecodedKey::Status::key, k, used};
}
DecodedKey dropped(std::size_t used) {
    return {DecodedKey::Status::dropped, {}, used};
}
DecodedKey incomplete() {
    return {};
}
DecodedKey loneEsc() {
    return key(Key::byte(esc), 1);
}

bool inRange(unsigned char c, unsigned char low, unsigned char high) {
    return c >= low && c <= high;
}

// The length of a control sequence from its introducer on (bytes[1] is '[' or 'O'): parameters
// 0x30-0x3F, intermediates 0x20-0x2F, one final byte 0x40-0x7E. 0 when cut off, npos when a
// byte breaks the grammar.
std::size_t controlSequenceLength(std::string_view bytes) {
    std::size_t i = 2;
    if (bytes[1] == '[' && bytes.size() > 2 && bytes[2] == '[') ++i;  // Linux console F1-F5
    while (i < bytes.size() && inRange(static_cast<unsigned char>(bytes[i]), 0x30, 0x3F)) ++i;
    while (i < bytes.size() && inRange(static_cast<unsigned char>(bytes[i]), 0x20, 0x2F)) ++i;
    if (i == bytes.size()) return 0;
    if (!inRange(static_cast<unsigned char>(bytes[i]), 0x40, 0x7E)) return std::string_view::npos;
    return i + 1;
}

// The length of an OSC, DCS, SOS, PM or APC string with its terminator (BEL or ESC \), or up
// to the Esc that cancels it; 0 when neither has come yet.
std::size_t controlStringLength(std::string_view bytes) {
    for (std::size_t i = 2; i < bytes.size(); ++i) {
        if (bytes[i] == '\a') return i + 1;
        if (bytes[i] != char(esc)) continue;
        if (i + 1 == bytes.size()) return 0;
        return bytes[i + 1] == '\\' ? i + 2 : i;  // any other Esc cancels the string
    }
    return 0;
}

bool startsControlString(char c) {
    return c == ']' || c == 'P' || c == 'X' || c == '^' || c == '_';
}

// A mouse report cut off at the end of the input is still no key: dropped as far as it came.
DecodedKey decodeX10Mouse(std::string_view bytes, bool final) {
    if (bytes.size() >= x10MouseLength) return dropped(x10MouseLength);
    return final ? dropped(bytes.size()) : incomplete();
}

DecodedKey decodeEscape(std::string_view bytes, bool final) {
    if (bytes.size() == 1) return final ? loneEsc() : incomplete();
    if (bytes.substr(1, x10Mouse.size()) == x10Mouse) return decodeX10Mouse(bytes, final);
    std::size_t length = 0;
    if (bytes[1] == '[' || bytes[1] == 'O') {
        length = controlSequenceLength(bytes);
        if (length == std::string_view::npos) return loneEsc();
    } else if (startsControlString(bytes[1])) {
        length = controlStringLength(bytes);
    } else {
        return loneEsc();
    }
    if (length == 0) return final ? loneEsc() : incomplete();
    std::string_view body = bytes.substr(1, length - 1);
    if (body == pasteStartMarker) return {DecodedKey::Status::pasteStart, {}, length};
    for (std::string_view report : reports)
        if (body == report) return dropped(length);
    for (const Sequence& s : sequences)
        if (s.bytes == body) return key(Key::extended(s.scanCode), length);
    return dropped(length);
}

// A UTF-8 character is a typed character, whatever it is: the code page it is typed in says
// which byte it becomes, or that it has none.
DecodedKey decodeUtf8(std::string_view bytes, bool final) {
    auto lead = static_cast<unsigned char>(bytes[0]);
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    char32_t c = lead & (0x7F >> length);
    if (lead < 0xC2 || lead > 0xF4) return dropped(1);
    for (std::size_t i = 1; i < length; ++i) {
        if (i == bytes.size()) return final ? dropped(i) : incomplete();
        auto next = static_cast<unsigned char>(bytes[i]);
        if ((next & 0xC0) != 0x80) return dropped(i);
        c = (c << 6) | (next & 0x3F);
    }
    bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
    bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    if (overlong || surrogate || c > 0x10FFFF) return dropped(length);
    return key(Key::typed(c), length);
}

// A control byte as text, the character of its glyph; NUL, which shows as a blank and no
// glyph types, is dropped.
DecodedKey pastedByte(unsigned char byte) {
    if (byte == 0) return dropped(1);
    if (byte < ' ') return key(Key::typed(glyphOf(byte)), 1);
    return key(Key::byte(byte), 1);
}

}  // namespace

DecodedKey decodePasted(std::string_view bytes, bool final) {
    if (bytes.empty()) return incomplete();
    auto first = static_cast<unsigned char>(bytes[0]);
    if (first == esc) {
        std::size_t n = std::min(bytes.size(), pasteEndMarker.size());
        if (bytes.substr(0, n) == pasteEndMarker.substr(0, n)) {
            if (n == pasteEndMarker.size()) return {DecodedKey::Status::pasteEnd, {}, n};
            if (!final) return incomplete();
        }
    }
    if (first >= 0x80) return decodeUtf8(bytes, final);
    return pastedByte(first);
}

DecodedKey KeyDecoder::next(std::string_view bytes, bool final) {
    DecodedKey d = pasting ? decodePasted(bytes, final) : decodeKey(bytes, final, erase);
    if (d.status == DecodedKey::Status::pasteStart) pasting = true;
    if (d.status == DecodedKey::Status::pasteEnd) pasting = false;
    if (d.status == DecodedKey::Status::pasteStart || d.status == DecodedKey::Status::pasteEnd)
        d.status = DecodedKey::Status::dropped;
    return d;
}

DecodedKey decodeKey(std::string_view bytes, bool final, unsigned char erase) {
    if (bytes.empty()) return incomplete();
    auto first = static_cast<unsigned char>(bytes[0]);
    if (first == esc) return decodeEscape(bytes, final);
    if (first >= 0x80) return decodeUtf8(bytes, final);
    if (first == erase || first == backspace) return key(Key::byte(backspace), 1);
    if (first == 0) return key(Key::extended(scan::ctrlAt), 1);
    return key(Key::byte(first), 1);
}

}  // namespace recpad
