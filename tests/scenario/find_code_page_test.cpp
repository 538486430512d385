// Ctrl-Q F in the file's code page: the typed text is encoded as typing is, U folds every
// letter the page has in both cases, a field's name stands for its columns, and a character the
// page cannot hold is refused at the prompt. iconv gives the bytes each page should hold.
#include <iconv.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "records/layout.h"
#include "scenario.h"
#include "text/code_pages.h"

namespace recpad::test {
namespace {

// The UTF-8 text in the bytes iconv gives for the character set.
std::string viaIconv(const char* charset, std::string_view utf8) {
    iconv_t cd = iconv_open(charset, "UTF-8");
    EXPECT_NE(cd, iconv_t(-1)) << charset;
    std::string in(utf8), out(in.size() * 4, '\0');
    char* inAt = in.data();
    char* outAt = out.data();
    std::size_t inLeft = in.size(), outLeft = out.size();
    EXPECT_NE(iconv(cd, &inAt, &inLeft, &outAt, &outLeft), std::size_t(-1)) << utf8;
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

std::string messageField(const Scenario& s) {
    return s.row(messageRow).substr(messageColumn - 1, messageWidth);
}

// Ctrl-Q F, the text as a terminal sends it, the options.
void find(Scenario& s, std::string_view utf8, std::string_view options) {
    s.press(key::ctrl('Q')).type("F").keyboard(utf8).press(key::enter).line(options);
}

constexpr int length = 40;

TEST(FindInCodePage, TheTextIsEncodedAndUFoldsTheLettersOfThePage) {
    const struct {
        const char* page;
        const char* charset;
        const char* typed;
        const char* options;
        int column;  // 0: not found
    } cases[] = {
        {"037", "IBM037", "MÜLLER", "", 11},     {"037", "IBM037", "müller", "U", 11},
        {"037", "IBM037", "müller", "", 0},      {"037", "IBM037", "ÅSE NÆSSÑ", "u", 21},
        {"1047", "IBM1047", "MÜLLER", "", 11},   {"1047", "IBM1047", "åse næssñ", "U", 21},
        {"1047", "IBM1047", "[x]", "", 31},      {"850", "IBM850", "müller", "U", 11},
        {"850", "IBM850", "åse næssñ", "U", 21}, {"850", "IBM850", "åse næssñ", "", 0},
        {"1252", "CP1252", "müller", "U", 11},   {"1252", "CP1252", "åse næssñ", "U", 21},
        {"1252", "CP1252", "MÜLLER", "", 11},    {"037", "IBM037", "ÅSE NÆSSÑ", "11-28", 0},
    };
    const std::string text = "..........MÜLLER....ÅSE NÆSSÑ.[x].......";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + c.typed + " / " + c.options);
        const std::string file =
            std::string(viaIconv(c.charset, std::string(length, '.'))) + viaIconv(c.charset, text);
        ASSERT_EQ(file.size(), std::size_t(2 * length));
        Scenario s;
        s.editor->codePage = findCodePage(c.page);
        s.writeFile("DATA.DAT", file);
        s.open("DATA.DAT", std::to_string(length));
        find(s, c.typed, c.options);
        s.run();
        if (c.column == 0) {
            EXPECT_EQ(messageField(s), padded("Not found", messageWidth));
            EXPECT_EQ(s.state().cursorRow, 1);
        } else {
            EXPECT_EQ(s.state().cursorRow, 2) << s.screen();
            EXPECT_EQ(s.state().recordColumn, c.column);
        }
        EXPECT_EQ(s.readFile("DATA.DAT"), file);
    }
}

std::string example(const char* name) {
    std::ifstream in(std::string(RECPAD_EXAMPLES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The example accounts in 037 with their layout: the name field, by its name, holds the hit.
TEST(FindInCodePage, TheExampleAccountsIn037FindRecord14ByTextCaseAndField) {
    const struct {
        const char* typed;
        const char* options;
        int record;  // 0: not found
    } cases[] = {
        {"MÜLLER", "", 14},      {"klaus", "U", 14},     {"klaus", "U NAME", 14},
        {"klaus", "name u", 14}, {"klaus", "U CITY", 0}, {"KÖLN", "city", 14},
    };
    const LayoutReading layout = readLayout(example("accounts.layout.csv"));
    ASSERT_TRUE(layout.problem.empty()) << layout.problem;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " / " + c.options);
        Scenario s;
        s.editor->codePage = findCodePage("037");
        s.editor->layout = layout.layout;
        s.writeFile("accounts.ebc", example("accounts.ebc"));
        s.open("accounts.ebc", "80");
        find(s, c.typed, c.options);
        s.run();
        if (c.record == 0) {
            EXPECT_EQ(messageField(s), padded("Not found", messageWidth));
            continue;
        }
        EXPECT_EQ(s.state().topRecord + s.state().cursorRow - 1, c.record) << s.screen();
        EXPECT_EQ(s.bells(), 0);
    }
}

// What code page 437 lacks is typed at the prompt all the same where the page has it; hex
// digits are read as the page shows them, whose bytes in EBCDIC are not ASCII's.
TEST(FindInCodePage, ThePromptTakesThePagesOwnCharactersAndHexDigits) {
    const struct {
        const char* page;
        const char* charset;
        const char* text;  // record 2
        const char* typed;
        const char* options;
        int column;  // 0: refused as bad hex digits
    } cases[] = {
        {"850", "IBM850", "....ØRESUND", "ØRE", "", 5},
        {"850", "IBM850", "....ØRESUND", "øre", "U", 5},
        {"1252", "CP1252", "....ŠKODA 5€", "Š", "", 5},
        {"1252", "CP1252", "....ŠKODA 5€", "5€", "", 11},
        {"037", "IBM037", "..M..", "D4", "X", 3},
        {"037", "IBM037", "..MM.", "d4 D4", "X", 3},
        {"1047", "IBM1047", ".....[x]", "AD a7", "X", 6},
        {"037", "IBM037", "..M..", "D", "X", 0},
        {"037", "IBM037", "..M..", "G4", "X", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + c.typed + " / " + c.options);
        const std::string record2 =
            viaIconv(c.charset, c.text + std::string(length, '.')).substr(0, length);
        const std::string file = viaIconv(c.charset, std::string(length, '.')) + record2;
        Scenario s;
        s.editor->codePage = findCodePage(c.page);
        s.writeFile("DATA.DAT", file);
        s.open("DATA.DAT", std::to_string(length));
        find(s, c.typed, c.options);
        s.run();
        if (c.column == 0) {
            EXPECT_EQ(messageField(s), padded("Bad hex digits", messageWidth));
            EXPECT_EQ(s.bells(), 1);
            continue;
        }
        EXPECT_EQ(s.state().cursorRow, 2) << s.screen();
        EXPECT_EQ(s.state().recordColumn, c.column);
        EXPECT_EQ(s.bells(), 0);
    }
}

// Ctrl-Q A's two texts are typed in the page: every hit of the whole file changed unasked.
TEST(ChangeInCodePage, BothTextsAreTypedInThePage) {
    const struct {
        const char* page;
        const char* charset;
        const char* from;
        const char* to;
    } cases[] = {
        {"1252", "CP1252", "€", "$"},
        {"850", "IBM850", "Ø", "O"},
        {"037", "IBM037", "Ü", "U"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        const auto recordWith = [](const std::string& what) {
            std::string text = "PRICE 5" + what + " NOW";
            return text + std::string(std::size_t(length) - (text.size() - what.size() + 1), '.');
        };
        const std::string before = viaIconv(c.charset, recordWith(c.from) + recordWith(c.from));
        ASSERT_EQ(before.size(), std::size_t(2 * length));
        Scenario s;
        s.editor->codePage = findCodePage(c.page);
        s.writeFile("DATA.DAT", before);
        s.open("DATA.DAT", std::to_string(length));
        s.press(key::ctrl('Q')).type("A").keyboard(c.from).press(key::enter);
        s.keyboard(c.to).press(key::enter).line("GN").type(" ").press(key::ctrl('K')).type("D");
        s.run();
        EXPECT_EQ(s.readFile("DATA.DAT"), viaIconv(c.charset, recordWith(c.to) + recordWith(c.to)));
        EXPECT_EQ(s.bells(), 0);
    }
}

// The refused character is named while the prompt waits, and the find goes on without it.
TEST(FindInCodePage, ACharacterThePageCannotHoldIsRefusedAtThePromptByName) {
    const struct {
        const char* page;
        const char* charset;
        const char* typed;
        const char* message;
    } cases[] = {
        {"037", "IBM037", "a╬b", "No \xce (U+256C) in page 037"},
        {"1252", "CP1252", "aΣb", "No \xe4 (U+03A3) in page 1252"},
        {"850", "IBM850", "aπb", "No \xe3 (U+03C0) in page 850"},
        {"850", "IBM850", "a€b", "No ? (U+20AC) in page 850"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string file =
            viaIconv(c.charset, std::string(length, '.') + "...ab" + std::string(length - 5, '.'));
        std::string message;
        Scenario s;
        s.editor->codePage = findCodePage(c.page);
        s.writeFile("DATA.DAT", file);
        s.open("DATA.DAT", std::to_string(length));
        find(s, c.typed, "");
        s.console.beforePoll = [&] {
            if (s.console.pendingKeys.size() == 2) message = messageField(s);  // at the Enter
        };
        s.run();
        EXPECT_EQ(message, padded(c.message, messageWidth));
        EXPECT_EQ(s.bells(), 1);
        ASSERT_TRUE(s.editor->lastFind.has_value());
        EXPECT_EQ(s.editor->lastFind->bytes, viaIconv(c.charset, "ab"));
        EXPECT_EQ(s.state().cursorRow, 2);
        EXPECT_EQ(s.state().recordColumn, 4);
    }
}

}  // namespace
}  // namespace recpad::test
