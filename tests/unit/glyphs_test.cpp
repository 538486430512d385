#include "text/glyphs.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <clocale>
#include <cwctype>
#include <string>
#include <vector>

namespace recpad {
namespace {

// What glibc's IBM437 converter makes of one byte, as UTF-8.
std::string iconvGlyph(unsigned char byte) {
    iconv_t cd = iconv_open("UTF-8", "IBM437");
    EXPECT_NE(cd, iconv_t(-1));
    char in[1] = {char(byte)};
    char out[8] = {};
    char* inPtr = in;
    char* outPtr = out;
    std::size_t inLeft = 1, outLeft = sizeof out;
    std::size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    EXPECT_NE(result, std::size_t(-1)) << "byte " << int(byte);
    return std::string(out, sizeof out - outLeft);
}

TEST(Glyphs, PrintableAsciiAndHighHalfAgreeWithIconvIbm437) {
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
        if (byte == 0x7F) continue;  // the PC draws a house there; iconv gives DEL
        EXPECT_EQ(glyphUtf8(static_cast<unsigned char>(byte)),
                  iconvGlyph(static_cast<unsigned char>(byte)))
            << "byte 0x" << std::hex << byte;
    }
}

// The C library's own case mapping of each glyph is the oracle: a byte's lower case is the byte
// whose glyph is towlower of its glyph, where code page 437 has that glyph.
TEST(Glyphs, LowerCaseIsTheLowerCaseGlyphWhereCodePage437HasIt) {
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
    int pairs = 0;
    for (int byte = 0; byte < 256; ++byte) {
        const auto b = static_cast<unsigned char>(byte);
        const int lower = byteForGlyph(char32_t(std::towlower(wint_t(glyphOf(b)))));
        const int expected = byte >= 0x20 && lower >= 0 ? lower : byte;
        EXPECT_EQ(int(lowerCase(b)), expected) << "byte " << byte;
        pairs += expected != byte;
    }
    std::setlocale(LC_CTYPE, previous.c_str());
    EXPECT_EQ(pairs, 26 + 10);  // A-Z, and Ç Ü É Ä Å Æ Ö Ñ Σ Φ
}

TEST(Glyphs, ControlRangeDrawsThePcGraphics) {
    struct Case {
        unsigned char byte;
        char32_t glyph;
    };
    const Case cases[] = {{0x00, U' '},      {0x01, U'\u263A'}, {0x07, U'\u2022'},
                          {0x0A, U'\u25D9'}, {0x0D, U'\u266A'}, {0x1B, U'\u2190'},
                          {0x1F, U'\u25BC'}, {0x7F, U'\u2302'}, {0xFF, U'\u00A0'},
                          {0xFA, U'\u00B7'}, {0xCD, U'\u2550'}};
    for (const Case& c : cases)
        EXPECT_EQ(glyphOf(c.byte), c.glyph) << "byte 0x" << std::hex << int(c.byte);
    EXPECT_EQ(glyphUtf8(0xCD), "\u2550");
    EXPECT_EQ(glyphUtf8(0x7F), "\u2302");
}

TEST(Glyphs, EveryByteHasItsOwnGlyphExceptTheBlanks) {
    for (int byte = 1; byte < 0xFF; ++byte) {
        char32_t glyph = glyphOf(static_cast<unsigned char>(byte));
        EXPECT_EQ(byteForGlyph(glyph), byte) << "byte 0x" << std::hex << byte;
    }
}

TEST(Glyphs, ReverseLookupOfTypedCharacters) {
    EXPECT_EQ(byteForGlyph(U'\u00E9'), 0x82);  // é
    EXPECT_EQ(byteForGlyph(U'\u00FC'), 0x81);  // ü
    EXPECT_EQ(byteForGlyph(U'\u2302'), 0x7F);  // ⌂
    EXPECT_EQ(byteForGlyph(U' '), 0x20);       // not the blank of 0x00
    for (char32_t c = 0x20; c < 0x7F; ++c) EXPECT_EQ(byteForGlyph(c), int(c));
    EXPECT_EQ(byteForGlyph(U'\u20AC'), -1);  // €
    EXPECT_EQ(byteForGlyph(U'\u4E2D'), -1);
    EXPECT_EQ(byteForGlyph(0x7F), -1);  // DEL itself is no glyph
    EXPECT_EQ(byteForGlyph(0x1F600), -1);
}

TEST(Glyphs, SystemFileNameKeepsAsciiAndSpellsTheRestInUtf8) {
    EXPECT_EQ(systemFileName("data.dat"), "data.dat");
    EXPECT_EQ(systemFileName("d\x84t\x84.dat"), "d\u00E4t\u00E4.dat");  // dätä.dat
    EXPECT_EQ(systemFileName(std::string("a\x01\x7F", 3)), std::string("a\x01\x7F", 3));
    EXPECT_EQ(systemFileName("\xFF"), "\u00A0");
    EXPECT_EQ(systemFileName(""), "");
}

// A name the system gives back is the CP437 name that spells it, or nothing when none does.
TEST(Glyphs, Cp437FileNameIsTheInverseOfSystemFileName) {
    EXPECT_EQ(cp437FileName("d\u00E4t\u00E4.dat"), "d\x84t\x84.dat");
    EXPECT_EQ(cp437FileName(std::string("a\x01\x7F", 3)), std::string("a\x01\x7F", 3));
    EXPECT_EQ(cp437FileName("\u00A0\u2550"), "\xFF\xCD");
    EXPECT_EQ(cp437FileName(""), "");
    for (int byte = 0; byte < 256; ++byte) {
        const std::string name(1, char(byte));
        EXPECT_EQ(cp437FileName(systemFileName(name)), name) << byte;
    }
    // No CP437 byte is spelt so: a glyph of the lower range, a character with no glyph, a
    // byte that is no UTF-8, and a character cut short.
    for (const char* none : {"\u263A", "\u20AC.dat", "bad\xFF", "\xC3"})
        EXPECT_EQ(cp437FileName(none), std::nullopt) << none;
}

// Each call takes one character, or one byte that starts none.
TEST(Glyphs, ReadUtf8TakesOneCharacterOrOneStrayByte) {
    const struct {
        std::string text;
        std::vector<char32_t> read;
    } cases[] = {
        {"A\x7F", {U'A', 0x7F}},
        {"\u00DCber\u540D", {0xDC, U'b', U'e', U'r', 0x540D}},
        {"\u20AC\U0001F600", {0x20AC, 0x1F600}},
        {"\xC3", {0xFFFD}},                                      // cut short
        {"\xC3x", {0xFFFD, U'x'}},                               // no continuation
        {"\x80\xBF", {0xFFFD, 0xFFFD}},                          // stray continuations
        {"\xC0\x80", {0xFFFD, 0xFFFD}},                          // overlong NUL
        {"\xE0\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD}},              // overlong, three bytes
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},              // a surrogate
        {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},  // beyond U+10FFFF
    };
    for (const auto& c : cases) {
        std::vector<char32_t> read;
        for (std::size_t at = 0; at < c.text.size();) read.push_back(readUtf8(c.text, at));
        EXPECT_EQ(read, c.read) << c.text;
    }
}

}  // namespace
}  // namespace recpad
