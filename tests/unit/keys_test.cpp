#include "base/keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/terminal/key_decoder.h"
#include "tests/support/keys.h"
#include "tests/support/text.h"
#include "text/glyphs.h"

namespace recpad {
namespace {

namespace pcScan = support::pcScan;

using Status = DecodedKey::Status;

using support::hex;

// Keys as texts, to compare and print: a byte; 0 and a scan code; U+ and a code point.
std::string ext(unsigned char scanCode) {
    return std::string{'\0', char(scanCode)};
}
std::string byte(int b) {
    return std::string(1, char(b));
}
std::string chr(char32_t c) {
    return keyName(Key::typed(c));
}
// The typed character of a control byte's CP437 glyph.
std::string glyphKey(unsigned char b) {
    return chr(glyphOf(b));
}
std::string text(Key k) {
    if (k.isCharacter()) return keyName(k);
    return k.isExtended() ? ext(k.code) : byte(k.code);
}

// Decodes a whole buffer the way the terminal does, key after key; "?" marks a dropped part.
std::vector<std::string> decodeAll(std::string_view bytes, bool final, unsigned char erase = 127) {
    std::vector<std::string> keys;
    while (!bytes.empty()) {
        DecodedKey d = decodeKey(bytes, final, erase);
        if (d.status == Status::incomplete) {
            keys.push_back("incomplete");
            break;
        }
        EXPECT_GT(d.used, 0u) << hex(bytes);
        EXPECT_LE(d.used, bytes.size()) << hex(bytes);
        keys.push_back(d.status == Status::key ? text(d.key) : "?");
        bytes.remove_prefix(d.used);
    }
    return keys;
}

TEST(DecodeKey, SequencesGiveTheirPcKeys) {
    struct Case {
        const char* bytes;
        std::string key;
    };
    const Case cases[] = {
        {"\x1b[A", ext(pcScan::up)},
        {"\x1b[B", ext(pcScan::down)},
        {"\x1b[C", ext(pcScan::right)},
        {"\x1b[D", ext(pcScan::left)},
        {"\x1bOA", ext(pcScan::up)},
        {"\x1bOD", ext(pcScan::left)},
        {"\x1b[H", ext(pcScan::home)},
        {"\x1b[1~", ext(pcScan::home)},
        {"\x1b[7~", ext(pcScan::home)},
        {"\x1bOH", ext(pcScan::home)},
        {"\x1b[F", ext(pcScan::end)},
        {"\x1b[4~", ext(pcScan::end)},
        {"\x1b[8~", ext(pcScan::end)},
        {"\x1bOF", ext(pcScan::end)},
        {"\x1b[2~", ext(pcScan::ins)},
        {"\x1b[3~", ext(pcScan::del)},
        {"\x1b[5~", ext(pcScan::pgUp)},
        {"\x1b[6~", ext(pcScan::pgDn)},
        {"\x1b[5;5~", ext(132)},
        {"\x1b[6;5~", ext(118)},
        {"\x1b[Z", ext(15)},
        {"\x1b[1;5D", ext(115)},
        {"\x1b[1;5C", ext(116)},
        {"\x1b[1;5F", ext(117)},
        {"\x1bOP", ext(59)},
        {"\x1bOS", ext(62)},
        {"\x1b[11~", ext(59)},
        {"\x1b[14~", ext(62)},
        {"\x1b[15~", ext(63)},
        {"\x1b[17~", ext(64)},
        {"\x1b[21~", ext(68)},
        {"\x1b[23~", ext(133)},
        {"\x1b[24~", ext(134)},
        {"\x1b[[A", ext(59)},
        {"\x1b[[E", ext(63)},
    };
    for (const Case& c : cases) {
        std::string_view bytes = c.bytes;
        DecodedKey d = decodeKey(bytes, false);
        EXPECT_EQ(d.status, Status::key) << hex(bytes);
        EXPECT_EQ(hex(text(d.key)), hex(c.key)) << hex(bytes);
        EXPECT_EQ(d.used, bytes.size()) << hex(bytes);
    }
}

TEST(DecodeKey, SingleBytesAndTheirSpecialCases) {
    struct Case {
        std::string bytes;
        unsigned char erase;
        std::string key;
    };
    const Case cases[] = {
        {"a", 127, "a"},
        {"\r", 127, "\r"},          // Enter
        {"\n", 127, "\n"},          // Ctrl-J stays apart from Enter
        {byte(3), 127, byte(3)},    // Ctrl-C is a key, not a signal
        {byte(26), 127, byte(26)},  // Ctrl-Z
        {"\t", 127, "\t"},
        {byte(127), 127, "\b"},     // the erase character is Backspace
        {"\b", 127, "\b"},          // and so is 8
        {byte(127), 8, byte(127)},  // 127 is a character where 8 erases
        {"\b", 8, "\b"},
        {std::string(1, '\0'), 127, ext(3)},  // Ctrl-@, the PC's extended 3
    };
    for (const Case& c : cases) {
        DecodedKey d = decodeKey(c.bytes + "x", false, c.erase);
        EXPECT_EQ(d.status, Status::key) << hex(c.bytes);
        EXPECT_EQ(hex(text(d.key)), hex(c.key)) << hex(c.bytes) << " erase " << int(c.erase);
        EXPECT_EQ(d.used, 1u) << hex(c.bytes);
    }
}

TEST(DecodeKey, Utf8CharactersBecomeTypedCharacters) {
    struct Case {
        std::string bytes;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"\u00E9", {chr(0xE9)}},                   // é
        {"\u00FC\u00E4", {chr(0xFC), chr(0xE4)}},  // üä
        {"\u2302", {chr(0x2302)}},                 // ⌂ is how 127 is typed
        {"\u2550", {chr(0x2550)}},                 // box drawing
        {"\u00A0", {chr(0xA0)}},
        {"\u20ACa", {chr(0x20AC), "a"}},       // € too: the code page says whether it types
        {"\U0001F600b", {chr(0x1F600), "b"}},  // four bytes
        {"\xC3"
         "a",
         {"?", "a"}},  // broken: only the lead goes
        {"\x80\xFF"
         "c",
         {"?", "?", "c"}},        // stray bytes
        {"\xE0\x80\xAF", {"?"}},  // overlong '/'
    };
    for (const Case& c : cases) EXPECT_EQ(decodeAll(c.bytes, false), c.keys) << hex(c.bytes);
}

TEST(DecodeKey, TheGlyphOfAControlByteIsATypedCharacterNeverTheControlKey) {
    for (int b = 1; b < 32; ++b) {
        std::string utf8 = glyphUtf8(static_cast<unsigned char>(b));
        DecodedKey d = decodeKey(utf8 + "x", false);
        EXPECT_EQ(d.status, Status::key) << b;
        EXPECT_EQ(hex(text(d.key)), hex(glyphKey(static_cast<unsigned char>(b)))) << b;
        EXPECT_TRUE(d.key.isCharacter()) << b;
        EXPECT_EQ(d.used, utf8.size()) << b;
        // The real control key stays what it was.
        EXPECT_EQ(hex(text(decodeKey(byte(b) + "x", false).key)), hex(b == 8 ? "\b" : byte(b)))
            << b;
    }
    EXPECT_EQ(decodeAll("\u2302\u00E9", false), (std::vector<std::string>{chr(0x2302), chr(0xE9)}));
}

TEST(DecodeKey, CutOffInputWaitsUnlessFinal) {
    struct Case {
        std::string bytes;
        std::vector<std::string> whenFinal;
    };
    const Case cases[] = {
        {"\x1b", {"\x1b"}},
        {"\x1b[", {"\x1b", "["}},
        {"\x1bO", {"\x1b", "O"}},
        {"\x1b[1;5", {"\x1b", "[", "1", ";", "5"}},
        {"\x1b[[", {"\x1b", "[", "["}},
        {"\x1b]0;title", {"\x1b", "]", "0", ";", "t", "i", "t", "l", "e"}},
        {"\x1b]0;t\x1b", {"\x1b", "]", "0", ";", "t", "\x1b"}},
        {"\xC3", {"?"}},
        {"\xE2\x8C", {"?"}},
    };
    for (const Case& c : cases) {
        DecodedKey d = decodeKey(c.bytes, false);
        EXPECT_EQ(d.status, Status::incomplete) << hex(c.bytes);
        EXPECT_EQ(d.used, 0u) << hex(c.bytes);
        EXPECT_EQ(decodeAll(c.bytes, true), c.whenFinal) << hex(c.bytes);
    }
}

TEST(DecodeKey, UnknownSequencesAreDroppedWholeAndTheNextKeySurvives) {
    struct Case {
        std::string bytes;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"\x1b[1;2Ax", {"?", "x"}},  // Shift-Up
        {"\x1b[99~x", {"?", "x"}},
        {"\x1b[?1;2cx", {"?", "x"}},  // a device attributes answer
        {"\x1b[200~x", {"?", "x"}},
        {"\x1b[ qx", {"?", "x"}},  // an intermediate byte
        {"\x1bOxy", {"?", "y"}},
        {"\x1b[[Zx", {"?", "x"}},
        {"\x1b]11;rgb:0/0/0\x07x", {"?", "x"}},      // OSC ended by BEL
        {"\x1b]11;rgb:0/0/0\x1b\\x", {"?", "x"}},    // and by ESC backslash
        {"\x1bP1$r0m\x1b\\x", {"?", "x"}},           // DCS
        {"\x1b]0;a\x1b[A", {"?", ext(pcScan::up)}},  // a cancelled string
        {"\x1b[A\x1b[B", {ext(pcScan::up), ext(pcScan::down)}},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeAll(c.bytes, false), c.keys) << hex(c.bytes);
}

TEST(DecodeKey, ReportsATerminalSendsUnaskedAreDroppedWhole) {
    struct Case {
        std::string bytes;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"\x1b[M !!x", {"?", "x"}},                        // X10 mouse: button 0 at 1,1
        {"\x1b[M#\xff\xc3x", {"?", "x"}},                  // its bytes may be any value
        {"\x1b[M\x1b[A\x1b[B", {"?", ext(pcScan::down)}},  // even Esc: three bytes, no more
        {"\x1b[<0;12;5Mx", {"?", "x"}},                    // SGR mouse, press
        {"\x1b[<0;12;5mx", {"?", "x"}},                    // and release
        {"\x1b[32;12;5Mx", {"?", "x"}},                    // urxvt mouse
        {"\x1b[Ix", {"?", "x"}},                           // focus in
        {"\x1b[Ox", {"?", "x"}},                           // focus out
        {"\x1b[201~x", {"?", "x"}},                        // a paste's end with no start
    };
    for (const Case& c : cases) EXPECT_EQ(decodeAll(c.bytes, false), c.keys) << hex(c.bytes);
    // A mouse report waits for its three bytes; cut off for good, it is dropped as it came.
    EXPECT_EQ(decodeKey("\x1b[M !", false).status, Status::incomplete);
    EXPECT_EQ(decodeAll("\x1b[M !", true), std::vector<std::string>{"?"});
}

// A stream decoded as the terminal does, through one KeyDecoder; "?" marks a dropped part.
std::vector<std::string> decodeStream(std::string_view bytes, bool final) {
    KeyDecoder decoder;
    std::vector<std::string> keys;
    while (!bytes.empty()) {
        DecodedKey d = decoder.next(bytes, final);
        if (d.status == Status::incomplete) {
            keys.push_back("incomplete");
            break;
        }
        keys.push_back(d.status == Status::key ? text(d.key) : "?");
        bytes.remove_prefix(d.used);
    }
    return keys;
}

TEST(DecodeKey, ABracketedPasteIsTypedAsTextBetweenItsMarkers) {
    using V = std::vector<std::string>;
    struct Case {
        std::string bytes;
        V keys;
    };
    const Case cases[] = {
        {"\x1b[200~ab\x1b[201~\r", {"?", "a", "b", "?", "\r"}},
        // Enter, Tab, Ctrl-C, Backspace and Esc are text inside, and the erase byte is 127.
        {"\x1b[200~\r\t\x03\b\x7f\x1b[201~",
         {"?", glyphKey(13), glyphKey(9), glyphKey(3), glyphKey(8), byte(127), "?"}},
        {"\x1b[200~\x1b[A\x1b[201~\x1b[A", {"?", glyphKey(27), "[", "A", "?", ext(pcScan::up)}},
        {"\x1b[200~\u00e9\u2665\x1b[201~", {"?", chr(0xE9), glyphKey(3), "?"}},
        {"\x1b[200~\x1b[201x\x1b[201~", {"?", glyphKey(27), "[", "2", "0", "1", "x", "?"}},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeStream(c.bytes, false), c.keys) << hex(c.bytes);
    // The end marker may arrive in parts.
    EXPECT_EQ(decodeStream("\x1b[200~a\x1b[20", false), (V{"?", "a", "incomplete"}));
}

TEST(DecodeKey, EscFollowedByNoSequenceIsEscThenTheBytes) {
    struct Case {
        std::string bytes;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"\x1bx", {"\x1b", "x"}},  // Alt-x
        {"\x1b\x1b[A", {"\x1b", ext(pcScan::up)}},
        {"\x1b[1\r", {"\x1b", "[", "1", "\r"}},  // a control byte breaks the grammar
        {"\x1b\r", {"\x1b", "\r"}},
        {"\x1b\u00E9", {"\x1b", chr(0xE9)}},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeAll(c.bytes, false), c.keys) << hex(c.bytes);
}

TEST(DecodeKey, FinalInputNeverStallsOnAnyTwoBytes) {
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            std::string bytes = byte(first) + byte(second);
            DecodedKey d = decodeKey(bytes, true);
            ASSERT_NE(d.status, Status::incomplete) << hex(bytes);
            ASSERT_GE(d.used, 1u) << hex(bytes);
            ASSERT_LE(d.used, 2u) << hex(bytes);
            if (d.status == Status::key) {
                ASSERT_FALSE(d.key.empty()) << hex(bytes);
            }
        }
    }
}

TEST(DecodeKey, EmptyInputIsIncomplete) {
    DecodedKey d = decodeKey("", true);
    EXPECT_EQ(d.status, Status::incomplete);
    EXPECT_EQ(d.used, 0u);
}

}  // namespace
}  // namespace recpad
