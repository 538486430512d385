#include "text/code_pages.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <set>
#include <string>

#include "tests/support/iconv_pages.h"

namespace recpad {
namespace {

TEST(CodePages, EveryTableAgreesWithIconvOnAll256Bytes) {
    ASSERT_EQ(codePageCount(), 16);
    for (int page = 0; page < codePageCount(); ++page) {
        const CodePage& cp = codePage(page);
        iconv_t cd = iconv_open("UTF-32BE", support::iconvName(cp.name).c_str());
        ASSERT_NE(cd, iconv_t(-1)) << "iconv has no " << support::iconvName(cp.name);
        for (int b = 0; b < 256; ++b) {
            auto byte = static_cast<unsigned char>(b);
            char32_t expected = support::iconvCharacter(cd, byte, unassigned);
            EXPECT_EQ(uint32_t(cp.character[byte]), uint32_t(expected))
                << "code page " << cp.name << " byte 0x" << std::hex << b;
        }
        iconv_close(cd);
    }
}

TEST(CodePages, ShownCharactersAreDistinctAndNeverPassForOthers) {
    for (int page = 0; page < codePageCount(); ++page) {
        std::set<char32_t> seen;
        for (int b = 0; b < 256; ++b) {
            auto byte = static_cast<unsigned char>(b);
            if (!showsAsCharacter(page, byte)) continue;
            char32_t c = codePage(page).character[byte];
            EXPECT_TRUE(seen.insert(c).second) << codePage(page).name << " byte " << b;
            EXPECT_NE(c, U'\u00A0');
            EXPECT_NE(c, U'\u00AD');
            EXPECT_GE(c, U' ');
            // The way back can give the same byte only because no two shown bytes of a page share
            // a character.
            EXPECT_EQ(byteShowing(page, c), b);
        }
        // A page shows at least its printable ASCII letters, digits and blank.
        EXPECT_GE(seen.size(), 95U) << codePage(page).name;
    }
}

TEST(CodePages, NamesAndWellKnownBytes) {
    struct Case {
        std::string_view name;
        unsigned char byte;
        char32_t character;
    };
    const Case cases[] = {
        {"037", 0xC1, U'A'},       {"37", 0x40, U' '},          {"1047", 0x5F, U'^'},
        {"1140", 0x9F, U'\u20AC'}, {"273", 0x4A, U'\u00C4'},    {"850", 0xD5, U'\u0131'},
        {"1252", 0x80, U'\u20AC'}, {"8859-1", 0xE9, U'\u00E9'}, {"437", 0xCD, U'\u2550'},
    };
    for (const Case& c : cases) {
        int page = findCodePage(c.name);
        ASSERT_GE(page, 0) << c.name;
        EXPECT_EQ(uint32_t(codePage(page).character[c.byte]), uint32_t(c.character)) << c.name;
    }
    // Page 0 is 437, and -1 means that no page has the name.
    EXPECT_EQ(findCodePage("437"), 0);
    EXPECT_EQ(findCodePage("999"), -1);
    EXPECT_EQ(findCodePage(""), -1);
    EXPECT_EQ(byteShowing(findCodePage("1252"), U'\u0081'), -1);  // unassigned there
}

// Text from outside is drawn in code page 437 where it can be, else in the first other page that
// has the character; a control is drawn nowhere.
TEST(CodePages, PageByteShowingPrefers437ThenTheFirstPageThatHasIt) {
    const struct {
        char32_t character;
        std::string_view page;  // empty: none
        unsigned char byte;
    } cases[] = {
        {U'A', "437", 'A'},        {U'\u00DC', "437", 0x9A},
        {U'\u2302', "437", 0x7F},  {U'\u20AC', "1140", 0x9F},
        {U'\u00C3', "037", 0x66},  {U'\u00D8', "037", 0x80},
        {U'\u540D', "", 0},        {U'\n', "", 0},
        {U'\u263A', "", 0},        {U'\u0001', "", 0},
        {char32_t{0xFFFD}, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(uint32_t(c.character));
        const std::optional<PageByte> shown = pageByteShowing(c.character);
        if (c.page.empty()) {
            EXPECT_EQ(shown.has_value(), false);
            continue;
        }
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(shown->page, findCodePage(c.page));
        EXPECT_EQ(shown->byte, c.byte);
    }
}

}  // namespace
}  // namespace recpad
