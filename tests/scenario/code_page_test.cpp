// Reading records in another code page: Ctrl-Q C steps through the pages, the window draws
// each byte as one cell of the page's character, typing and Esc go through the page, and the
// file never changes by a step.
#include <map>
#include <set>
#include <string>
#include <utility>

#include "editor/page_buffer.h"
#include "scenario.h"
#include "text/code_pages.h"
#include "text/glyphs.h"

namespace recpad::test {
namespace {

const std::string ctrlQ = key::ctrl('Q');

// How a cell looks: the character drawn and whether it is in the reverse colours. The no-break
// space looks like a blank.
std::pair<char32_t, bool> looks(const Cell& cell) {
    char32_t c =
        cell.codePage == 0 ? glyphOf(cell.byte) : codePage(cell.codePage).character[cell.byte];
    if (c == U'\u00A0') c = U' ';
    return {c, cell.background == lightGrey};
}

// Every byte value once: four records of 64 bytes, 0x00 at row 1, column 1.
std::string allBytes() {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes += char(b);
    return bytes;
}

TEST(CodePage, In037EveryByteTakesOneCellAndNoTwoLookAlikeButTheBlanksOf437) {
    Scenario s;
    s.writeFile("all.dat", allBytes());
    s.open("all.dat", "64").press(ctrlQ).type("C");
    s.run();
    ASSERT_EQ(s.editor->codePage, findCodePage("037"));
    std::map<std::pair<char32_t, bool>, int> byLook;
    std::set<int> blankAlike;
    for (int b = 0; b < 256; ++b) {
        const Cell& cell = s.console.cell(1 + b / 64, 1 + b % 64);
        EXPECT_EQ(cell.byte, b) << "drawn as it is, without display codes";
        auto [it, fresh] = byLook.emplace(looks(cell), b);
        if (!fresh) {
            blankAlike.insert(it->second);
            blankAlike.insert(b);
        }
    }
    EXPECT_EQ(blankAlike, (std::set<int>{0x00, 0x20, 0xFF})) << s.screen();
    EXPECT_EQ(looks(s.console.cell(4, 2)), std::make_pair(U'A', false));         // 0xC1
    EXPECT_EQ(looks(s.console.cell(2, 1)), std::make_pair(U' ', false));         // 0x40
    EXPECT_EQ(looks(s.console.cell(1, 14)), std::make_pair(glyphOf(13), true));  // a control
    EXPECT_EQ(looks(s.console.cell(2, 2)), std::make_pair(U'A', true));  // no-break space 0x41
    EXPECT_EQ(s.row(codePageRow).substr(codePageColumn - 1, codePageWidth), "Code page 037   ");
    EXPECT_EQ(s.readFile("all.dat"), allBytes());
}

TEST(CodePage, CtrlQCStepsThroughEveryPageAndBackRepaintingTheWindowOnly) {
    Scenario s;
    const std::string data = "HELLO, world 123" + allBytes().substr(0x80, 16);
    s.writeFile("d.dat", data);
    s.open("d.dat", "32");
    // A Ctrl-Q command in each of its forms, then a second key that cancels.
    const std::string seconds[] = {"C", "c", key::ctrl('C')};
    std::map<int, std::string> nameShown;
    std::map<int, std::u32string> rowShown;
    std::map<int, int> modifiedRows;
    int step = 0;
    bool done = false;
    s.console.beforePoll = [&] {
        if (!s.console.pendingKeys.empty() || done) return;
        Editor& ed = *s.editor;
        nameShown[ed.codePage] = s.row(codePageRow).substr(codePageColumn - 1, codePageWidth);
        for (int c = 1; c <= 32; ++c) {
            const Cell& cell = s.console.cell(1, c);
            rowShown[ed.codePage] += looks(cell).first;
        }
        int flagged = 0;
        for (int r = 1; r <= windowRows; ++r) flagged += ed.page.flag(r) ? 1 : 0;
        modifiedRows[ed.codePage] = flagged;
        done = step == codePageCount();
        if (done) return;
        ++step;
        s.press(ctrlQ).press(seconds[step % 3]);
        if (step == codePageCount()) s.press(ctrlQ).type("X");
    };
    s.run();
    EXPECT_EQ(s.editor->codePage, 0);
    ASSERT_EQ(int(nameShown.size()), codePageCount());
    EXPECT_EQ(nameShown[0], std::string(16, ' '));
    EXPECT_EQ(nameShown[findCodePage("8859-1")], "Code page 8859-1");
    EXPECT_EQ(nameShown[findCodePage("1252")], "Code page 1252  ");
    EXPECT_EQ(rowShown[findCodePage("8859-1")].substr(0, 16), U"HELLO, world 123");
    EXPECT_EQ(rowShown[findCodePage("850")].substr(0, 19), U"HELLO, world 123\u00C7\u00FC\u00E9");
    EXPECT_EQ(rowShown[findCodePage("037")].substr(0, 3), U"\u00E7\u00E1<");
    for (const auto& [page, flagged] : modifiedRows) EXPECT_EQ(flagged, 0) << page;
    EXPECT_EQ(s.readFile("d.dat"), data);
    EXPECT_EQ(s.row(1).substr(0, 32), data) << "back in 437, drawn as before";
}

TEST(CodePage, TypingIn037StoresTheEbcdicByteAndDropsWhatThePageCannotHold) {
    Scenario s;
    s.writeFile("d.dat", std::string(20, char(0x40)));
    // A, then é (CP437 0x82), then the shade ░ (CP437 0xB0, not in 037): dropped, the cursor
    // stays; then Ctrl-P Ctrl-T, a control byte typed as it is.
    s.open("d.dat", "10").press(ctrlQ).type("C").type("A\x82\xB0");
    // Pasted glyphs: the section sign is 037's 0xB5; the face, a glyph 037 has no character
    // for, is the byte 037 draws by it.
    s.press(key::ctrl('P')).press(key::ctrl('T')).press(glyphKey(0x15)).press(glyphKey(0x01));
    s.press(key::ctrl('K')).type("D");
    s.run();
    EXPECT_EQ(s.readFile("d.dat"), "\xC1\x51\x14\xB5\x01" + std::string(15, char(0x40)));
}

TEST(CodePage, EscIn037ShowsTheCodeAndTheCharacterItStandsFor) {
    Scenario s;
    s.writeFile("d.dat", "\xC1\x0D" + std::string(8, char(0x40)));
    s.open("d.dat", "10").press(ctrlQ).type("C").press(key::esc);
    s.run();
    EXPECT_EQ(s.row(22).substr(49, 29), padded("ASCII 193  HEX C1 \xC1", 29));
    EXPECT_EQ(looks(s.console.cell(22, 68)), std::make_pair(U'A', false));

    Scenario t;
    t.writeFile("d.dat", "\xC1\x0D" + std::string(8, char(0x40)));
    // A control byte shows its code and the window's reverse glyph; a shorter display after a
    // longer one leaves nothing of it behind.
    t.open("d.dat", "10").press(ctrlQ).type("C").press(key::esc).press(key::right).press(key::esc);
    t.run();
    EXPECT_EQ(t.row(22).substr(49, 29), padded("ASCII 13  HEX D \x0D", 29));
    EXPECT_EQ(looks(t.console.cell(22, 66)), std::make_pair(glyphOf(13), true));
}

// The transfer leaves a record of 0xFA bytes out whatever the page, so every page shows it as
// code page 437 does, a row of dots; a record with one other byte is text of the page.
TEST(CodePage, ARecordMarkedDeletedLooksTheSameInEveryPage) {
    const int length = 10;
    const std::string marker(length, char(deletedByte));
    const std::string almost = std::string(length - 1, char(deletedByte)) + "\x40";
    for (int page = 1; page < codePageCount(); ++page) {
        SCOPED_TRACE(std::string(codePage(page).name));
        Scenario s;
        s.editor->codePage = page;
        s.writeFile("d.dat", marker + almost + almost);
        // Ctrl-Y marks record 3 deleted, repainting its row.
        s.open("d.dat", std::to_string(length)).press(key::down, 2).press(key::ctrl('Y'));
        s.run();
        for (const int row : {1, 3}) {
            for (int c = 1; c <= length; ++c) {
                const Cell& cell = s.console.cell(row, c);
                EXPECT_EQ(cell.byte, deletedByte) << row << ", " << c;
                EXPECT_EQ(looks(cell), std::make_pair(U'\u00B7', false)) << row << ", " << c;
            }
        }
        const Cell& text = s.console.cell(2, 1);
        EXPECT_EQ(text.codePage, showsAsCharacter(page, deletedByte) ? page : 0);
        EXPECT_EQ(text.background == lightGrey, !showsAsCharacter(page, deletedByte));
    }
}

TEST(CodePage, PastEndRowsShowPastEofInTheBytesOfThePage) {
    Scenario s;
    s.writeFile("d.dat", std::string(10, char(0x40)));
    s.open("d.dat", "10").press(ctrlQ).type("C");
    s.run();
    const std::string ebcdic = "\xD7\xC1\xE2\xE3\x40\xC5\xD6\xC6\x40\x40";
    EXPECT_EQ(s.editor->page.row(2), ebcdic);
    EXPECT_EQ(pastEndText(10, findCodePage("037")), ebcdic);
    for (int c = 1; c <= 8; ++c)
        EXPECT_EQ(looks(s.console.cell(2, c)).first, char32_t("PAST EOF"[c - 1])) << c;
    EXPECT_EQ(s.readFile("d.dat"), std::string(10, char(0x40)));
}

}  // namespace
}  // namespace recpad::test
