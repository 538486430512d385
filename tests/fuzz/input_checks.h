// Checks of the key decoder and the line input on any byte stream, shared by the seeded random
// tests that always run and the libFuzzer targets. Each returns an empty string when every rule
// held, else what broke.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "base/keys.h"
#include "base/program_end.h"
#include "console/screen/console.h"
#include "console/terminal/key_decoder.h"
#include "tests/support/keys.h"
#include "tests/support/text.h"
#include "text/glyphs.h"

namespace recpad::checks {

namespace pcScan = support::pcScan;

// The bytes in hex behind a blank, for the reports.
inline std::string hex(std::string_view bytes) {
    return " " + support::hex(bytes);
}

// The keys the decoder may give: a byte other than 0, a known scan code, or a typed character
// from U+0080 on (printable ASCII comes as bytes), no surrogate.
inline bool validKey(Key key) {
    static constexpr unsigned char codes[] = {3,
                                              pcScan::shiftTab,
                                              pcScan::home,
                                              pcScan::up,
                                              pcScan::pgUp,
                                              pcScan::left,
                                              pcScan::right,
                                              pcScan::end,
                                              pcScan::down,
                                              pcScan::pgDn,
                                              pcScan::ins,
                                              pcScan::del,
                                              pcScan::ctrlLeft,
                                              pcScan::ctrlRight,
                                              pcScan::ctrlEnd,
                                              pcScan::ctrlPgDn,
                                              pcScan::ctrlPgUp,
                                              pcScan::f11,
                                              pcScan::f12,
                                              119};
    if (key.isByte()) return key.code != 0;
    if (key.isCharacter())
        return key.character >= 0x80 && key.character <= 0x10FFFF &&
               (key.character < 0xD800 || key.character > 0xDFFF);
    if (!key.isExtended()) return false;
    const unsigned char code = key.code;
    if (code >= pcScan::f1 && code <= pcScan::f10) return true;
    for (unsigned char c : codes)
        if (c == code) return true;
    return false;
}

// Decodes as the terminal does: the bytes arrive in pieces cut at `cuts`, each decoded as far
// as it goes; once everything has arrived the rest is decoded as final. Every step is checked.
struct Decoding {
    std::vector<Key> keys;
    std::string problem;
};

inline Decoding decodeArriving(std::string_view bytes, const std::vector<std::size_t>& cuts,
                               unsigned char erase = 127) {
    Decoding out;
    std::string buffer;
    std::size_t arrived = 0, consumed = 0;
    KeyDecoder decoder{erase};
    auto fail = [&](const std::string& what) {
        if (out.problem.empty())
            out.problem = what + " at byte " + std::to_string(consumed) + " of" + hex(bytes);
    };
    std::vector<std::size_t> ends = cuts;
    ends.push_back(bytes.size());
    for (std::size_t end : ends) {
        if (end < arrived || end > bytes.size()) continue;
        buffer.append(bytes.substr(arrived, end - arrived));
        arrived = end;
        const bool final = arrived == bytes.size();
        while (!buffer.empty() && out.problem.empty()) {
            DecodedKey d = decoder.next(buffer, final);
            if (d.status == DecodedKey::Status::incomplete) {
                if (final) fail("incomplete although final");
                if (d.used != 0) fail("incomplete but consumed bytes");
                break;
            }
            if (d.used == 0 || d.used > buffer.size()) fail("consumed " + std::to_string(d.used));
            if (d.status == DecodedKey::Status::key && !validKey(d.key))
                fail("key " + keyName(d.key));
            if (d.status == DecodedKey::Status::dropped && !d.key.empty())
                fail("a dropped part with a key text");
            if (d.status == DecodedKey::Status::pasteStart ||
                d.status == DecodedKey::Status::pasteEnd)
                fail("a paste marker passed on as such");
            if (!out.problem.empty()) break;
            if (d.status == DecodedKey::Status::key) out.keys.push_back(d.key);
            buffer.erase(0, d.used);
            consumed += d.used;
        }
    }
    if (out.problem.empty() && consumed != bytes.size())
        fail(std::to_string(bytes.size() - consumed) + " bytes never consumed");
    return out;
}

// The same keys however the bytes were cut on their way: decoding depends on the bytes alone.
inline std::string checkDecoder(std::string_view bytes, const std::vector<std::size_t>& cuts,
                                unsigned char erase = 127) {
    Decoding whole = decodeArriving(bytes, {}, erase);
    if (!whole.problem.empty()) return whole.problem;
    Decoding pieces = decodeArriving(bytes, cuts, erase);
    if (!pieces.problem.empty()) return pieces.problem;
    if (pieces.keys != whole.keys) return "the keys depend on how the bytes arrived:" + hex(bytes);
    return {};
}

// The line input given the keys: whatever they are, the line holds at most 255 bytes and no
// control byte but those that typed glyphs typed, the screen shows exactly the line behind the
// prompt, and the cursor stays on it.
inline std::string checkLineInput(const std::vector<Key>& keys) {
    constexpr int startColumn = 7;  // behind "Line: "
    Console console;
    for (Key key : keys) console.pendingKeys.push_back(key);
    console.pendingKeys.push_back(Key::byte('\r'));
    std::string problem;
    int lastRow = 0;
    console.beforePoll = [&] {
        lastRow = console.cursorRow;
        // A line of 255 bytes from column 7 reaches row 4 and never scrolls.
        if (console.cursorRow < 1 || console.cursorRow > 4 || console.cursorColumn < 1 ||
            console.cursorColumn > 81 || !console.cursorVisible)
            problem = "cursor at " + std::to_string(console.cursorRow) + "," +
                      std::to_string(console.cursorColumn);
    };
    std::string line;
    bool broke = false;
    try {
        line = console.readLine("Line: ");
    } catch (const ProgramEnd& end) {
        if (end.kind != ProgramEnd::Kind::breakKey) return "ended otherwise than by a break";
        broke = true;
    }
    if (!problem.empty()) return problem;
    if (line.size() > 255) return "a line of " + std::to_string(line.size()) + " bytes";
    std::string typedControls;
    for (Key key : keys) {
        const int glyph = key.isCharacter() ? byteForGlyph(key.character) : -1;
        if (glyph >= 0 && glyph < 32) typedControls += char(glyph);
    }
    for (char c : line)
        if (static_cast<unsigned char>(c) < 32 && typedControls.find(c) == std::string::npos)
            return "a control byte no glyph typed, in the line:" + hex(line);
    if (broke) return {};
    for (std::size_t i = 0; i < 5 * 80 - startColumn + 1; ++i) {
        int row = 1 + int((startColumn - 1 + i) / 80), column = 1 + int((startColumn - 1 + i) % 80);
        unsigned char want = i < line.size() ? static_cast<unsigned char>(line[i]) : ' ';
        if (console.cell(row, column).byte != want)
            return "the screen differs from the line at row " + std::to_string(row) + ", column " +
                   std::to_string(column) + "; line:" + hex(line);
    }
    // Enter takes the cursor to column 1 of the row below the one it stood on.
    if (console.cursorRow != lastRow + 1 || console.cursorColumn != 1)
        return "Enter left the cursor at " + std::to_string(console.cursorRow) + "," +
               std::to_string(console.cursorColumn) + ", from row " + std::to_string(lastRow);
    return {};
}

// --- Streams made of known pieces, for checks against what each piece must give -------------

// What follows Esc in every sequence that is a key: the list the decoder is to know, kept here
// on its own so that a sequence lost from or added to its table shows.
struct KnownSequence {
    const char* body;
    unsigned char scanCode;
};
inline constexpr KnownSequence knownSequences[] = {
    {"[A", 72},    {"[B", 80},     {"[C", 77},     {"[D", 75},     {"OA", 72},   {"OB", 80},
    {"OC", 77},    {"OD", 75},     {"[H", 71},     {"[1~", 71},    {"[7~", 71},  {"OH", 71},
    {"[F", 79},    {"[4~", 79},    {"[8~", 79},    {"OF", 79},     {"[2~", 82},  {"[3~", 83},
    {"[5~", 73},   {"[6~", 81},    {"[5;5~", 132}, {"[6;5~", 118}, {"[5^", 132}, {"[6^", 118},
    {"[Z", 15},    {"[1;5D", 115}, {"[1;5C", 116}, {"[1;5F", 117}, {"[8^", 117}, {"Od", 115},
    {"Oc", 116},   {"[1;5H", 119}, {"[7^", 119},   {"OP", 59},     {"OQ", 60},   {"OR", 61},
    {"OS", 62},    {"[11~", 59},   {"[12~", 60},   {"[13~", 61},   {"[14~", 62}, {"[15~", 63},
    {"[17~", 64},  {"[18~", 65},   {"[19~", 66},   {"[20~", 67},   {"[21~", 68}, {"[23~", 133},
    {"[24~", 134}, {"[[A", 59},    {"[[B", 60},    {"[[C", 61},    {"[[D", 62},  {"[[E", 63},
};

inline bool isKnownBody(std::string_view body) {
    for (const KnownSequence& k : knownSequences)
        if (body == k.body) return true;
    return false;
}

template <class Random>
std::size_t below(Random& random, std::size_t n) {
    return std::size_t(random() % n);
}

template <class Random>
char oneOf(Random& random, std::string_view choices) {
    return choices[below(random, choices.size())];
}

// Reports a terminal sends unasked, each dropped whole: X10 mouse (ESC [ M and three bytes of
// any value), SGR and urxvt mouse, focus in and out. Bracketed paste is a piece of its own.
template <class Random>
std::string terminalReport(Random& random) {
    switch (below(random, 4)) {
        case 0: {
            std::string s = "\x1b[M";
            for (int i = 0; i < 3; ++i) s += char(32 + below(random, 224));
            return s;
        }
        case 1:
            return "\x1b[<" + std::to_string(below(random, 64)) + ";" +
                   std::to_string(1 + below(random, 300)) + ";" +
                   std::to_string(1 + below(random, 300)) + (below(random, 2) ? "M" : "m");
        case 2:
            return "\x1b[" + std::to_string(32 + below(random, 64)) + ";" +
                   std::to_string(1 + below(random, 300)) + ";" +
                   std::to_string(1 + below(random, 300)) + "M";
        default:
            return below(random, 2) ? "\x1b[I" : "\x1b[O";
    }
}

// The typed character of a control byte's CP437 glyph.
inline Key glyphKey(unsigned char byte) {
    return Key::typed(glyphOf(byte));
}

// Pasted text between the markers, and its keys: every byte is text, a control byte (Esc and
// Enter too) the character of its glyph, 127 itself.
struct PastedPart {
    const char* bytes;
    Key key;
};
inline const PastedPart pastedParts[] = {
    {"a", Key::byte('a')},        {"\r", glyphKey(13)},     {"\t", glyphKey(9)},
    {"\x03", glyphKey(3)},        {"\x1b", glyphKey(27)},   {"\x7f", Key::byte(0x7f)},
    {"\u00e9", Key::typed(0xE9)}, {"\u2190", glyphKey(27)}, {"\x1b[A", Key{}},
    {"\x1b[201", Key{}},          {"\b", glyphKey(8)},
};

template <class Random>
void pastePiece(Random& random, std::string& bytes, std::vector<Key>& keys) {
    bytes = "\x1b[200~";
    for (std::size_t n = below(random, 12); n > 0; --n) {
        const PastedPart& part = pastedParts[below(random, std::size(pastedParts))];
        bytes += part.bytes;
        if (!part.key.empty()) {
            keys.push_back(part.key);
            continue;
        }
        // An escape sequence in a paste is text too, byte after byte.
        keys.push_back(glyphKey(27));
        for (char c : std::string_view(part.bytes).substr(1))
            keys.push_back(Key::byte(static_cast<unsigned char>(c)));
    }
    bytes += "\x1b[201~";
}

// A complete escape sequence or control string that is no key: a terminal's answer, a key the
// program does not bind, or bytes pasted from a file.
template <class Random>
std::string unknownSequence(Random& random) {
    for (;;) {
        std::string s = "\x1b";
        switch (below(random, 6)) {
            case 0:
            case 1: {  // CSI with parameters, intermediates and a final byte
                s += '[';
                if (below(random, 4) == 0) s += oneOf(random, "?<=>");
                for (std::size_t n = below(random, 12); n > 0; --n)
                    s += oneOf(random, "0123456789;;:");
                for (std::size_t n = below(random, 3) == 0 ? 1 + below(random, 2) : 0; n > 0; --n)
                    s += char(0x20 + below(random, 16));
                s += char(0x40 + below(random, 0x3F));
                break;
            }
            case 2:  // SS3 and the Linux console's function keys
                s += below(random, 2) ? "O" : "[[";
                s += char(0x40 + below(random, 0x3F));
                break;
            default: {  // OSC, DCS, SOS, PM or APC, ended by BEL or ESC backslash
                s += oneOf(random, "]]]PX^_");
                for (std::size_t n = below(random, 40); n > 0; --n) {
                    char c = char(0x20 + below(random, 0xE0));
                    if (c != '\x1b' && c != '\a') s += c;
                }
                s += below(random, 2) ? "\a" : "\x1b\\";
                break;
            }
        }
        // Esc [ [ starts the Linux console's function keys: it waits for their letter. Esc [ M
        // is a mouse report and Esc [ 200 ~ a paste: each takes the bytes after it.
        if (s == "\x1b[[" || s == "\x1b[M" || s == "\x1b[200~") continue;
        if (!isKnownBody(std::string_view(s).substr(1))) return s;
    }
}

// One piece of a stream and the keys it must give on its own.
struct Piece {
    std::string bytes;
    std::vector<Key> keys;
    bool loneEsc = false;
};

template <class Random>
Piece randomPiece(Random& random) {
    struct Character {
        const char* utf8;
        char32_t character;
    };
    static constexpr Character characters[] = {
        {"\u00e9", 0xE9},   {"\u2302", 0x2302}, {"\u2550", 0x2550},     {"\u263a", 0x263A},
        {"\u2190", 0x2190}, {"\u00a2", 0xA2},   {"\u00a5", 0xA5},       {"\u00b7", 0xB7},
        {"\u20ac", 0x20AC}, {"\u65e5", 0x65E5}, {"\U0001F600", 0x1F600}};
    Piece p;
    switch (below(random, 10)) {
        case 8:
            p.bytes = terminalReport(random);
            break;
        case 9:
            pastePiece(random, p.bytes, p.keys);
            break;
        case 0:
        case 1:
            p.bytes = unknownSequence(random);
            break;
        case 2: {
            const KnownSequence& k = knownSequences[below(random, std::size(knownSequences))];
            p.bytes = std::string("\x1b") + k.body;
            p.keys = {Key::extended(k.scanCode)};
            break;
        }
        case 3: {
            const Character& c = characters[below(random, std::size(characters))];
            p.bytes = c.utf8;
            p.keys = {Key::typed(c.character)};
            break;
        }
        case 4: {  // a control byte; 127 is the erase character here
            auto b = static_cast<unsigned char>(below(random, 32));
            if (b == 27) b = 127;
            p.bytes = std::string(1, char(b));
            p.keys = {b == 0 ? Key::extended(3) : Key::byte(b == 127 ? 8 : b)};
            break;
        }
        case 5:  // a lone C1 byte, which no UTF-8 terminal sends: dropped
            p.bytes = std::string(1, char(0x80 + below(random, 32)));
            break;
        case 6:
            p.bytes = "\x1b";
            p.keys = {Key::byte(0x1b)};
            p.loneEsc = true;
            break;
        default: {
            char c = char(0x20 + below(random, 0x5F));
            p.bytes = std::string(1, c);
            p.keys = {Key::byte(static_cast<unsigned char>(c))};
            break;
        }
    }
    return p;
}

// Pieces joined; a lone Esc is never followed by a byte that would start a sequence with it.
template <class Random>
std::vector<Piece> randomPieces(Random& random, std::size_t count) {
    std::vector<Piece> pieces;
    while (pieces.size() < count) {
        Piece p = randomPiece(random);
        if (!pieces.empty() && pieces.back().loneEsc &&
            std::string_view("[O]PX^_").find(p.bytes[0]) != std::string_view::npos)
            continue;
        pieces.push_back(std::move(p));
    }
    return pieces;
}

}  // namespace recpad::checks
