// The editing screen: the window rows, the status area with its exact blanks and attributes,
// the display codes, the 80-column window, and the position numbers.
#include <string>

#include "editor/status_area.h"
#include "editor/window.h"
#include "scenario.h"

namespace recpad::test {
namespace {

// Compares, cell by cell, what the editor leaves on a scripted console. `start` writes a data file
// and queues the answers that open it, a test may queue more keys, and `run` plays them until the
// input is used up; only then are the rows compared. Several tests go on after `run`, changing the
// state or the page's rows directly and calling one drawing function, so that its effect is seen
// alone. Rows 1-20 hold records, row 21 the separator and rows 22-25 the status area.
const std::string helpLine = " ^KD=Done   ^KT=Transfer/remove deletes   ^KQ=Quit, don't save";

// Opens `data` as DATA.DAT with record length `length`; keys may follow.
void start(Scenario& s, const std::string& data, int length) {
    s.writeFile("DATA.DAT", data);
    s.open("DATA.DAT", std::to_string(length));
}

TEST(EditingScreen, AFiveRecordFileShowsEveryRowOfTheScreenExactly) {
    const std::string data = makeRecords(5, 10);
    Scenario s;
    start(s, data, 10);
    s.run();
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(s.row(r), padded(record(data, r, 10))) << s.screen();
    for (int r = 6; r <= 20; ++r) EXPECT_EQ(s.row(r), padded("PAST EOF")) << r;
    EXPECT_EQ(s.row(21), std::string(80, char(205)));
    EXPECT_EQ(s.row(22), padded("File: DATA.DAT"));
    EXPECT_EQ(s.row(23), padded("Current record #:   1"));
    EXPECT_EQ(s.row(24), padded("Total records in file:  5   Record length= 10"));
    EXPECT_EQ(s.row(25), padded(helpLine + std::string(6, ' ') + "COL 1"));
    for (int c = 1; c <= 80; ++c) {
        // Reverse video ends with the help text: `helpLine` is 62 characters, so the six blanks
        // after it and the COL field, which starts in column 69, keep the normal 7 on 0.
        bool reverse = c <= 62;
        EXPECT_EQ(s.console.cell(25, c).foreground, reverse ? 0 : 7) << c;
        EXPECT_EQ(s.console.cell(25, c).background, reverse ? 7 : 0) << c;
        EXPECT_EQ(s.console.cell(24, c).background, 0) << c;
    }
    // The first turn waits for a key with the cursor shown on record 1, column 1.
    EXPECT_EQ(s.console.cursorRow, 1);
    EXPECT_EQ(s.console.cursorColumn, 1);
    EXPECT_TRUE(s.console.cursorVisible);
    EXPECT_EQ(s.console.regionTop, 1);
    EXPECT_EQ(s.console.regionBottom, 25);
    EXPECT_EQ(s.console.foreground, 7);
    EXPECT_EQ(s.console.background, 0);
}

// The filler is cut or padded to the record length, so a row past the end is as long as a real
// one: length 3 gives "PAS", length 20 the 8 characters and 12 blanks.
TEST(EditingScreen, PastEndRowsShowPastEofFittedToTheRecordLength) {
    const struct {
        int length;
        std::string text;
    } cases[] = {
        {3, "PAS"},
        {8, "PAST EOF"},
        {20, "PAST EOF" + std::string(12, ' ')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        Scenario s;
        start(s, makeRecords(5, c.length), c.length);
        s.run();
        EXPECT_EQ(s.row(5), padded(record(makeRecords(5, c.length), 5, c.length)));
        for (int r = 6; r <= 20; ++r) {
            EXPECT_EQ(s.editor->page.row(r), c.text) << r;
            EXPECT_EQ(s.row(r), padded(c.text)) << r;
        }
    }
}

TEST(EditingScreen, ThePartialRecordAtTheEndIsNeverShown) {
    Scenario s;
    s.writeFile("DATA.DAT", makeRecords(2, 10) + "TAIL");
    s.open("DATA.DAT", "10").type("C");  // edit in spite of the warning
    s.run();
    EXPECT_EQ(s.state().recordCount, 2) << s.screen();
    EXPECT_EQ(s.row(3), padded("PAST EOF"));
    EXPECT_EQ(s.row(24), padded("Total records in file:  2   Record length= 10"));
}

TEST(EditingScreen, ControlBytesAreShownAsDisplayCodesOneCellEach) {
    // The length is passed because the bytes include a NUL, which would end a plain literal early.
    // The literal is split after \x1b because a hex escape takes in every hex digit that follows,
    // the A included.
    const std::string rec(
        "\r\n\x0b\x0c\x1c\x1d\x1e\x1f\t\x07\x08\x1b"
        "A\0\xff\x7f\xfa z\x0e",
        20);
    // Tab, 0x07, 0x0b and 0x1c-0x1f show as their value plus 0x80, CR, LF and 0x0c have codes of
    // their own, and 0x08 and 0x1b stay as they are. CR and 0x1b therefore look the same on the
    // screen.
    const std::string shown(
        "\x1b\x19\x8b\x17\x9c\x9d\x9e\x9f\x89\x87\x08\x1b"
        "A\0\xff\x7f\xfa z\x0e",
        20);
    const std::string second = makeRecords(2, 20).substr(20);
    Scenario s;
    start(s, rec + second, 20);
    s.run();
    EXPECT_EQ(s.row(1), padded(shown)) << s.screen();
    EXPECT_EQ(s.row(2), padded(second));
    EXPECT_EQ(s.row(3), padded("PAST EOF"));
    EXPECT_EQ(s.editor->page.row(1), rec);  // the row itself keeps its bytes
    // The 0x07 in the record must become a cell, not a sound.
    EXPECT_EQ(s.bells(), 0);
}

TEST(EditingScreen, TheWindowShowsFortyColumnsFurtherWhenScrolled) {
    const std::string data = makeRecords(3, 100);
    Scenario s;
    start(s, data, 100);
    s.run();
    std::string status[5];
    for (int r = 21; r <= 25; ++r) status[r - 21] = s.row(r);

    // The window now covers columns 41-120, so a record of 100 bytes fills 60 cells and leaves 20
    // blank.
    s.state().leftColumn = 41;
    s.editor->page.row(2).resize(40);  // shortened to end just before the window
    redrawWindow(*s.editor);
    EXPECT_EQ(s.row(1), padded(record(data, 1, 100).substr(40)));
    EXPECT_EQ(s.row(1).substr(60), std::string(20, ' '));
    EXPECT_EQ(s.row(2), std::string(80, ' '));
    EXPECT_EQ(s.row(3), padded(record(data, 3, 100).substr(40)));
    EXPECT_EQ(s.row(4), std::string(80, ' '));  // "PAST EOF" lies left of the window
    for (int r = 21; r <= 25; ++r) EXPECT_EQ(s.row(r), status[r - 21]) << r;
    EXPECT_EQ(s.console.cursorRow, 1);
    EXPECT_EQ(s.console.cursorColumn, 1);
    EXPECT_EQ(s.console.regionTop, 1);
    EXPECT_EQ(s.console.regionBottom, 25);
}

TEST(EditingScreen, ScrollingTheWindowKeepsTheRecordColumnUnderTheCursor) {
    const std::string data = makeRecords(3, 200);
    Scenario s;
    start(s, data, 200);
    s.run();
    EditorState& st = s.state();
    st.cursorRow = 3;
    // The record column is leftColumn + cursorColumn - 1: 1 + 81 - 1 before the step and 41 + 41 -
    // 1 after it, both 81.
    st.cursorColumn = 81;  // one past the window: record column 81
    scrollWindowRight(*s.editor);
    EXPECT_EQ(st.leftColumn, 41);
    EXPECT_EQ(st.cursorColumn, 41);
    EXPECT_EQ(s.console.cursorRow, 3);
    EXPECT_EQ(s.console.cursorColumn, 41);
    EXPECT_EQ(s.row(3), record(data, 3, 200).substr(40, 80));

    st.cursorColumn = 0;  // one before the window: record column 40
    scrollWindowLeft(*s.editor);
    EXPECT_EQ(st.leftColumn, 1);
    EXPECT_EQ(s.console.cursorRow, 3);
    EXPECT_EQ(s.console.cursorColumn, 40);
    EXPECT_EQ(s.row(3), record(data, 3, 200).substr(0, 80));
}

TEST(EditingScreen, RepaintingOneRowLeavesEveryOtherRowAlone) {
    Scenario s;
    start(s, makeRecords(25, 10), 10);
    s.run();
    std::string before[25];
    for (int r = 1; r <= 25; ++r) before[r - 1] = s.row(r);
    // Row 5 now differs in the page but is not repainted, so a repaint that reached beyond row 20
    // would show up as a changed row 5.
    s.editor->page.row(5) = "not shown";
    s.editor->page.row(20) = std::string("new\ttext", 8);
    repaintRow(*s.editor, 20);
    EXPECT_EQ(s.row(20), padded("new\x89text"));
    for (int r = 1; r <= 25; ++r) {
        if (r == 20) continue;
        EXPECT_EQ(s.row(r), before[r - 1]) << r;
    }
}

TEST(EditingScreen, AShorterRecordNumberLeavesNoDigitOfALongerOneBehind) {
    Scenario s;
    start(s, makeRecords(5, 10), 10);
    s.run();
    EditorState& st = s.state();
    // The number shown is top + row - 1. For 2147483628 and row 20 that is 2147483647, which still
    // fits, while top + row alone would overflow int32_t. Long numbers are followed by short ones,
    // such as 10000 by 9, so that digits left standing would be seen.
    const struct {
        int32_t top;
        int row;
        const char* shown;
    } steps[] = {
        {10000, 1, "Current record #:   10000"},
        {9, 1, "Current record #:   9"},
        {2147483627, 20, "Current record #:   2147483646"},
        {1, 3, "Current record #:   3"},
        {2147483647, 1, "Current record #:   2147483647"},
        {2147483628, 20, "Current record #:   2147483647"},
        {20000000, 1, "Current record #:   20000000"},
        {1, 1, "Current record #:   1"},
    };
    for (const auto& step : steps) {
        st.topRecord = step.top;
        st.cursorRow = step.row;
        showPosition(*s.editor);
        EXPECT_EQ(s.row(23), padded(step.shown));
    }
}

TEST(EditingScreen, TheColumnFieldOfTheLastColumnOf2048FillsRow25WithoutScrolling) {
    const std::string data = makeRecords(2, 2048);
    Scenario s;
    start(s, data, 2048);
    s.press(key::end);
    s.run();
    // Window starts are 1 plus a multiple of 40. The window 1961-2040 misses column 2048, so 2001
    // is the first start that shows it, at 2048 - 2001 + 1 = 48.
    EXPECT_EQ(s.state().leftColumn, 2001) << s.screen();
    // 68 cells of help and blanks plus the 12 of the COL field end exactly on column 80. Had
    // writing the last cell scrolled the screen, the rows checked below would have moved up.
    EXPECT_EQ(s.row(25), padded(helpLine).substr(0, 68) + "COL 2048    ");
    EXPECT_EQ(s.row(1), padded(record(data, 1, 2048).substr(2000)));
    EXPECT_EQ(s.row(21), std::string(80, char(205)));
    EXPECT_EQ(s.row(22), padded("File: DATA.DAT"));
    EXPECT_EQ(s.row(24), padded("Total records in file:  2   Record length= 2048"));
    EXPECT_EQ(s.console.cursorRow, 1);
    EXPECT_EQ(s.console.cursorColumn, 48);
}

// A name too long for rows 22-24 would otherwise end its line on row 25 and scroll the screen.
TEST(EditingScreen, AVeryLongFileNameLeavesTheSeparatorAndHelpLineInPlace) {
    const std::string name = std::string(246, 'n') + ".DAT";
    const std::string data = makeRecords(3, 10);
    Scenario s;
    s.writeFile(name, data);
    s.open(name, "10");
    s.run();
    EXPECT_EQ(s.row(1), padded(record(data, 1, 10))) << s.screen();
    EXPECT_EQ(s.row(21), std::string(80, char(205)));
    // The label takes 6 of the 80 cells, which leaves 74 for the 250-character name.
    EXPECT_EQ(s.row(22), "File: " + name.substr(0, 74));
    EXPECT_EQ(s.row(25), padded(helpLine + std::string(6, ' ') + "COL 1"));
    EXPECT_EQ(s.row(23).substr(0, 17), "Current record #:");
    EXPECT_EQ(s.row(23).substr(19, 8), " 1      ");
}

}  // namespace
}  // namespace recpad::test
