// Code page 437 as the PC draws it: every byte is a glyph, the control range included.
#include "text/glyphs.h"

#include <array>

namespace recpad {

namespace {

// 0x00 and 0xFF draw as blanks; 0x01-0x1F and 0x7F are the PC's graphic glyphs, the rest is
// code page 437 as iconv knows it.
constexpr std::array<char32_t, 256> cp437 = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 78
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// Upper and lower case of the CP437 letters that have both, beyond A-Z.
constexpr unsigned char casePairs[][2] = {
    {0x80, 0x87}, {0x9A, 0x81}, {0x90, 0x82}, {0x8E, 0x84}, {0x8F, 0x86},  // Ç Ü É Ä Å
    {0x92, 0x91}, {0x99, 0x94}, {0xA5, 0xA4}, {0xE4, 0xE5}, {0xE8, 0xED},  // Æ Ö Ñ Σ Φ
};

constexpr std::array<unsigned char, 256> lowerCaseTable = [] {
    std::array<unsigned char, 256> table{};
    for (int byte = 0; byte < 256; ++byte) table[std::size_t(byte)] = (unsigned char)byte;
    for (int byte = 'A'; byte <= 'Z'; ++byte) table[std::size_t(byte)] = (unsigned char)(byte + 32);
    for (const auto& pair : casePairs) table[pair[0]] = pair[1];
    return table;
}();

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace

char32_t glyphOf(unsigned char byte) {
    return cp437[byte];
}

std::string glyphUtf8(unsigned char byte) {
    return utf8Of(cp437[byte]);
}

std::string utf8Of(char32_t character) {
    std::string out;
    appendUtf8(out, character);
    return out;
}

char32_t readUtf8(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    // 0xC0, 0xC1 and 0xF5 on start no character; the smallest one of each length rules out the
    // overlong forms.
    const std::size_t length = lead < 0xC2   ? 0
                               : lead < 0xE0 ? 2
                               : lead < 0xF0 ? 3
                               : lead < 0xF5 ? 4
                                             : 0;
    constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    char32_t c = lead & (0x7Fu >> length);
    bool whole = length > 0 && at + length <= text.size();
    for (std::size_t i = 1; whole && i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        whole = (next & 0xC0) == 0x80;
        c = c << 6 | (next & 0x3Fu);
    }
    whole = whole && c >= least[length] && c <= 0x10FFFF && (c < 0xD800 || c >= 0xE000);
    at += whole ? length : 1;
    return whole ? c : char32_t{0xFFFD};
}

// Printable ASCII first, so that a typed blank is 0x20 and not the blank glyph of 0x00.
int byteForGlyph(char32_t character) {
    if (character >= 0x20 && character < 0x7F) return int(character);
    for (int byte = 1; byte < 256; ++byte)
        if (cp437[std::size_t(byte)] == character) return byte;
    return -1;
}

std::string systemFileName(std::string_view cp437Name) {
    std::string name;
    for (char c : cp437Name) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80)
            name += c;
        else
            appendUtf8(name, cp437[byte]);
    }
    return name;
}

// Each character is matched against the UTF-8 of the upper half's glyphs, so the result is
// exactly a name that systemFileName turns back into this one.
std::optional<std::string> cp437FileName(std::string_view systemName) {
    std::string name;
    std::size_t at = 0;
    while (at < systemName.size()) {
        if (static_cast<unsigned char>(systemName[at]) < 0x80) {
            name += systemName[at++];
            continue;
        }
        int found = -1;
        for (int byte = 0x80; byte < 256 && found < 0; ++byte)
            if (systemName.substr(at).starts_with(glyphUtf8(static_cast<unsigned char>(byte))))
                found = byte;
        if (found < 0) return std::nullopt;
        at += glyphUtf8(static_cast<unsigned char>(found)).size();
        name += char(found);
    }
    return name;
}

unsigned char lowerCase(unsigned char byte) {
    return lowerCaseTable[byte];
}

}  // namespace recpad
