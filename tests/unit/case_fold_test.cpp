// The fold tables and the encoding of find texts, held to independent oracles: iconv for what
// each byte of a page is, and the C library's towlower and towupper for the case of letters.
#include "text/case_fold.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <clocale>
#include <cwctype>
#include <set>
#include <string>
#include <vector>

#include "tests/support/iconv_pages.h"
#include "text/byte_search.h"
#include "text/code_pages.h"

namespace recpad {
namespace {

// Switches LC_CTYPE to C.UTF-8 for the test, and back.
class Utf8Locale {
  public:
    Utf8Locale() : previous(std::setlocale(LC_CTYPE, nullptr)) {
        ok = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    }
    ~Utf8Locale() { std::setlocale(LC_CTYPE, previous.c_str()); }
    Utf8Locale(const Utf8Locale&) = delete;
    Utf8Locale& operator=(const Utf8Locale&) = delete;
    bool ok = false;

  private:
    std::string previous;
};

// What iconv makes of each byte of the page, 0 for a byte it refuses.
std::vector<char32_t> iconvCharacters(std::string_view page) {
    iconv_t cd = iconv_open("UTF-32BE", support::iconvName(page).c_str());
    EXPECT_NE(cd, iconv_t(-1)) << page;
    std::vector<char32_t> characters(256, 0);
    for (int b = 0; b < 256 && cd != iconv_t(-1); ++b)
        characters[std::size_t(b)] = support::iconvCharacter(cd, static_cast<unsigned char>(b), 0);
    if (cd != iconv_t(-1)) iconv_close(cd);
    return characters;
}

// The page's bytes of a UTF-8 text by iconv, or nothing when it refuses a character.
std::optional<std::string> iconvBytes(std::string_view page, const std::string& utf8) {
    iconv_t cd = iconv_open(support::iconvName(page).c_str(), "UTF-8");
    if (cd == iconv_t(-1)) return std::nullopt;
    std::string in = utf8, out(utf8.size() * 2 + 4, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    std::size_t inLeft = in.size(), outLeft = out.size();
    const bool done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != std::size_t(-1);
    iconv_close(cd);
    if (!done) return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

// The byte a byte should fold to: the byte of its lower-case letter, where the page has that
// letter and the two are each other's case.
unsigned char expectedFold(const std::vector<char32_t>& characters, unsigned char byte) {
    const char32_t c = characters[byte];
    const auto lower = char32_t(std::towlower(wint_t(c)));
    if (c == 0 || lower == c || char32_t(std::towupper(wint_t(lower))) != c) return byte;
    for (int other = 0; other < 256; ++other)
        if (characters[std::size_t(other)] == lower) return static_cast<unsigned char>(other);
    return byte;
}

const char* const oraclePages[] = {"037", "1047", "850", "1252"};

TEST(CaseFold, EveryLetterWithBothCasesFoldsToItsLowerCaseAsTheCLibraryMapsIt) {
    Utf8Locale locale;
    if (!locale.ok) GTEST_SKIP() << "no C.UTF-8 locale";
    for (const char* name : oraclePages) {
        SCOPED_TRACE(name);
        const std::vector<char32_t> characters = iconvCharacters(name);
        const CaseFold& fold = caseFold(findCodePage(name));
        int pairs = 0;
        for (int b = 0; b < 256; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            EXPECT_EQ(int(fold[byte]), int(expectedFold(characters, byte))) << "byte " << b;
            pairs += fold[byte] != byte;
        }
        // A-Z and the 30 Latin-1 letters of both cases, and in 1252 Š Œ Ž Ÿ too.
        EXPECT_EQ(pairs, std::string_view(name) == "1252" ? 26 + 30 + 4 : 26 + 30);
    }
}

// The other pages' characters are held to iconv by the code page tests; their case here.
TEST(CaseFold, EveryPageFoldsAsTheCLibraryMapsItsCharacters) {
    Utf8Locale locale;
    if (!locale.ok) GTEST_SKIP() << "no C.UTF-8 locale";
    for (int page = 0; page < codePageCount(); ++page) {
        SCOPED_TRACE(std::string(codePage(page).name));
        std::vector<char32_t> characters(256, 0);
        for (int b = 0; b < 256; ++b)
            if (showsAsCharacter(page, static_cast<unsigned char>(b)))
                characters[std::size_t(b)] = codePage(page).character[std::size_t(b)];
        std::set<unsigned char> folded;
        for (int b = 0; b < 256; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            EXPECT_EQ(int(caseFold(page)[byte]), int(expectedFold(characters, byte)))
                << "byte " << b;
            // The scan looks for at most two bytes per byte of the text: no third one may fold
            // to the same letter.
            if (caseFold(page)[byte] != byte) {
                EXPECT_TRUE(folded.insert(caseFold(page)[byte]).second) << "byte " << b;
            }
        }
    }
}

// U in the scan: a one-byte pattern finds exactly the bytes of the same letter in either case.
TEST(CaseFold, AnyCaseFindsTheOtherCaseOfEveryLetterAndNothingElse) {
    Utf8Locale locale;
    if (!locale.ok) GTEST_SKIP() << "no C.UTF-8 locale";
    std::string all;
    for (int b = 0; b < 256; ++b) all += char(b);
    for (const char* name : oraclePages) {
        SCOPED_TRACE(name);
        const std::vector<char32_t> characters = iconvCharacters(name);
        for (int b = 0; b < 256; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            const BytePattern pattern(std::string(1, char(b)), &caseFold(findCodePage(name)));
            std::set<int> hits, expected;
            for (std::size_t at = 0; (at = pattern.firstIn(all, at)) != BytePattern::none; ++at)
                hits.insert(int(at));
            for (int other = 0; other < 256; ++other)
                if (expectedFold(characters, static_cast<unsigned char>(other)) ==
                    expectedFold(characters, byte))
                    expected.insert(other);
            EXPECT_EQ(hits, expected) << "byte " << b;
        }
    }
}

TEST(CaseFold, TextsAreEncodedAsIconvEncodesThemOrRefusedByTheirCharacter) {
    const struct {
        const char* page;
        std::string utf8;
        char32_t missing;  // 0: iconv and recpad give the same bytes
    } cases[] = {
        {"037", "MÜLLER, KLAUS", 0}, {"1047", "[Ørsted] ^ ¬", 0},    {"850", "müller Øre ı", 0},
        {"1252", "Œuvre Š € Ÿ", 0},  {"037", "price €5", U'\u20AC'}, {"850", "€", U'\u20AC'},
        {"1252", "Σ", U'\u03A3'},    {"1047", "naïve ½", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page + std::string(" ") + c.utf8);
        const EncodedText text = utf8InPage(c.utf8, findCodePage(c.page));
        if (c.missing != 0) {
            ASSERT_TRUE(text.missing.has_value());
            EXPECT_EQ(uint32_t(*text.missing), uint32_t(c.missing));
            EXPECT_FALSE(iconvBytes(c.page, c.utf8).has_value());
            continue;
        }
        EXPECT_FALSE(text.missing.has_value());
        EXPECT_EQ(std::optional(text.bytes), iconvBytes(c.page, c.utf8));
    }
    EXPECT_EQ(uint32_t(utf8InPage("a\xff", 0).missing.value_or(0)), 0xFFFDU);
}

}  // namespace
}  // namespace recpad
