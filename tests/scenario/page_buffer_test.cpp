// The page buffer seen through the program: a file with no whole record, and rows of the wrong
// length holding the window until they are repaired.
#include <string>

#include "scenario.h"

namespace recpad::test {
namespace {

TEST(PageBuffer, AFileWithNoWholeRecordGetsItsFirstRecordFromTheEditedRow) {
    const std::string old(50, 'o');
    Scenario s;
    s.writeFile("DATA.DAT", old);
    s.open("DATA.DAT", "100").type("C");  // edit in spite of the partial record
    s.type("Hello").press(key::ctrl('K')).type("D");
    EXPECT_EQ(s.run().kind, ProgramEnd::Kind::normal);
    // Hello overwrites the five bytes "PAST " of the row's past-end text, EOF stays, and 92 blanks
    // fill the 100-byte record. None of the 50 old bytes survive.
    EXPECT_EQ(s.readFile("DATA.DAT"), "HelloEOF" + std::string(92, ' '));
}

TEST(PageBuffer, AFileWithNoWholeRecordShowsOnlyPastEndRows) {
    Scenario s;
    s.writeFile("DATA.DAT", std::string(50, 'o'));
    s.open("DATA.DAT", "100").type("C");
    s.run();
    for (int r = 1; r <= 20; ++r) EXPECT_EQ(s.row(r), padded("PAST EOF")) << s.screen();
    EXPECT_EQ(s.rowTrimmed(24), "Total records in file:  0   Record length= 100");
}

// Row 4 gets one byte inserted, row 9 too; the cursor then stands on row 9, column 3.
void twoLongRows(Scenario& s, const std::string& data) {
    s.writeFile("DATA.DAT", data);
    // Insert mode stays on for both bytes, so each row grows from 10 to 11. The x goes in at
    // column 1 and moves the cursor to 2; the y goes in there on row 9.
    s.open("DATA.DAT", "10").press(key::ins).press(key::down, 3).type("x");
    s.press(key::down, 5).type("y");
}

TEST(PageBuffer, APageMoveReportsTheFirstRowOfTheWrongLengthUntilEveryRowIsRepaired) {
    const std::string data = makeRecords(45, 10);
    {
        SCOPED_TRACE("both rows too long: row 4 is reported");
        Scenario s;
        twoLongRows(s, data);
        s.press(key::pgDn);
        s.run();
        EXPECT_EQ(s.row(22).substr(49), padded("LENGTH= 11").substr(0, 31)) << s.screen();
        // The refused move takes the cursor from row 9 up to row 4 but leaves its column alone.
        EXPECT_EQ(s.console.cursorRow, 4);
        EXPECT_EQ(s.console.cursorColumn, 3);
        EXPECT_EQ(s.bells(), 1);
        EXPECT_EQ(s.state().topRecord, 1);
        EXPECT_TRUE(s.editor->page.flag(4) && s.editor->page.flag(9));
        EXPECT_EQ(s.row(23).substr(0, 30), padded("Current record #:   4").substr(0, 30));
    }
    {
        SCOPED_TRACE("row 4 repaired: row 9 is reported");
        Scenario s;
        twoLongRows(s, data);
        // The first PgDn leaves the cursor on row 4, so Del brings that row back to 10 bytes and
        // the second PgDn stops at row 9.
        s.press(key::pgDn).press(key::del).press(key::pgDn);
        s.run();
        EXPECT_EQ(s.row(22).substr(49, 11), "LENGTH= 11 ") << s.screen();
        EXPECT_EQ(s.console.cursorRow, 9);
        EXPECT_EQ(s.console.cursorColumn, 3);
        EXPECT_EQ(s.bells(), 2);
        // Row 4 has the right length by now, yet a refused move writes no row at all.
        EXPECT_EQ(s.readFile("DATA.DAT"), data);
    }
    {
        SCOPED_TRACE("both repaired: the page moves and both rows are written");
        Scenario s;
        twoLongRows(s, data);
        s.press(key::pgDn).press(key::del).press(key::pgDn).press(key::del).press(key::pgDn);
        s.run();
        EXPECT_EQ(s.state().topRecord, 21) << s.screen();
        EXPECT_EQ(s.row(22).substr(49, 29), std::string(29, ' '));  // the check blanked it
        const std::string r4 = record(data, 4, 10), r9 = record(data, 9, 10);
        std::string expected = data;
        // Record 4 starts at byte (4 - 1) * 10 = 30. The x pushed the record's second byte to
        // column 3, where Del removed it; row 9 lost its second byte the same way, after the y.
        expected.replace(30, 10, "x" + r4.substr(0, 1) + r4.substr(2));
        expected.replace(80, 10, r9.substr(0, 1) + "y" + r9.substr(2));
        EXPECT_EQ(s.readFile("DATA.DAT"), expected);
    }
}

}  // namespace
}  // namespace recpad::test
