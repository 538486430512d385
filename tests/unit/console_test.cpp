#include "console/screen/console.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/program_end.h"
#include "tests/support/bells.h"
#include "tests/support/text.h"

namespace recpad {
namespace {

// The error number an operation ends the program with, or 0 when it returns.
int errorOf(const std::function<void()>& operation) {
    // Only ProgramEnd is caught, so another exception goes on to the test runner. An end of
    // another kind is reported as a failure, but its number is still returned.
    try {
        operation();
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.kind, ProgramEnd::Kind::error);
        return end.errorNumber;
    }
    return 0;
}

using support::trimmed;

// Every row of the screen holds its own number, so a scroll shows which rows moved.
void labelRows(Console& console) {
    // The fields are set directly, without moveCursor's checks. The cursor is left behind the last
    // label, so a test has to place it again before it prints.
    for (int row = 1; row <= screenRows; ++row) {
        console.cursorRow = row;
        console.cursorColumn = 1;
        console.printText("row" + std::to_string(row));
    }
}

TEST(ConsoleStart, CursorHiddenAtTopLeftRegionRowsOneToTwentyFour) {
    Console console;
    EXPECT_FALSE(console.cursorVisible);
    EXPECT_EQ(console.cursorRow, 1);
    EXPECT_EQ(console.cursorColumn, 1);
    EXPECT_EQ(console.regionTop, 1);
    // Row 25 is outside the region at the start, so scrolling leaves it alone until a test sets a
    // larger region.
    EXPECT_EQ(console.regionBottom, 24);
    EXPECT_EQ(console.cell(1, 1), (Cell{' ', lightGrey, black}));
}

TEST(ConsoleOutput, EightyBytesOnRegionBottomDoNotScrollAndOneMoreDoes) {
    const struct {
        int top, bottom, row;
    } cases[] = {{1, 20, 20}, {1, 25, 25}, {1, 24, 24}, {22, 24, 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE("region " + std::to_string(c.top) + "-" + std::to_string(c.bottom));
        Console console;
        labelRows(console);
        console.setScrollRegion(c.top, c.bottom);
        console.moveCursor(c.row, 1);
        console.printText(std::string(80, 'x'));
        // The 80th byte fills the row but leaves the wrap owed, so the region has not moved and
        // its top row still has its own label.
        EXPECT_EQ(trimmed(console.rowText(c.top)), "row" + std::to_string(c.top));
        EXPECT_EQ(console.rowText(c.row), std::string(80, 'x'));
        EXPECT_EQ(console.cursorRow, c.row);
        EXPECT_EQ(console.cursorColumn, 81);

        // Now the owed wrap is carried out. In region 22-24 the top row then shows row23, the full
        // row has moved up to 23, and y stands alone on row 24.
        console.printText("y");
        EXPECT_EQ(trimmed(console.rowText(c.top)), "row" + std::to_string(c.top + 1));
        EXPECT_EQ(console.rowText(c.row - 1), std::string(80, 'x'));
        EXPECT_EQ(trimmed(console.rowText(c.row)), "y");
        EXPECT_EQ(console.cursorRow, c.row);
        EXPECT_EQ(console.cursorColumn, 2);
    }
}

TEST(ConsoleOutput, NewLinePastTheEndAdvancesOneRowOnly) {
    Console console;
    console.moveCursor(5, 1);
    // The new line takes the place of the owed wrap. If both were carried out, the cursor would
    // end on row 7.
    console.printText(std::string(80, 'x'), true);
    EXPECT_EQ(console.cursorRow, 6);
    EXPECT_EQ(console.cursorColumn, 1);
    console.printText("y");
    EXPECT_EQ(trimmed(console.rowText(6)), "y");
}

TEST(ConsoleOutput, ItemThatDoesNotFitStartsOnTheNextRow) {
    // An item longer than the rest of its row starts on the next one, unless it begins at column
    // 1. From column 76 five columns are left, so 6 bytes move to row 11; from column 75 six are
    // left and they stay.
    const struct {
        int column;
        std::size_t length;
        int startRow, startColumn;
    } cases[] = {
        {78, 6, 11, 1},                    // three columns left
        {75, 6, 10, 75},                   // exactly fits: columns 75-80
        {76, 6, 11, 1},  {1, 100, 10, 1},  // at column 1 a long item simply wraps
        {2, 255, 11, 1}, {1, 256, 10, 1},
        {2, 256, 11, 1}, {81, 1, 11, 1},  // past the end nothing is left on the row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("column " + std::to_string(c.column) + " length " + std::to_string(c.length));
        Console console;
        // The fields are set directly because moveCursor refuses column 81, where one case starts.
        console.cursorRow = 10;
        console.cursorColumn = c.column;
        std::string item = "<" + std::string(c.length - 1, '-');
        console.printText(item);
        EXPECT_EQ(console.cell(c.startRow, c.startColumn).byte, '<');
        if (c.startRow == 11) {
            // The place the item moved away from must still be blank. Column 81 has no cell, so
            // there the last one of the row is looked at.
            EXPECT_EQ(console.cell(10, c.column == 81 ? 80 : c.column).byte, ' ');
        }
    }
}

TEST(ConsoleOutput, NumberIsOneItemInTheNumberFormat) {
    Console console;
    console.moveCursor(3, 75);
    console.printNumber(12345);  // " 12345 " is 7 wide, 6 columns are left
    EXPECT_EQ(trimmed(console.rowText(3)), "");
    EXPECT_EQ(console.rowText(4).substr(0, 8), " 12345  ");
    console.moveCursor(5, 1);
    // A number has a blank or a minus sign in front and a blank behind: 0 takes columns 1-3 and -3
    // takes columns 4-6.
    console.printNumber(0);
    console.printNumber(-3, true);
    EXPECT_EQ(console.rowText(5).substr(0, 7), " 0 -3  ");
    EXPECT_EQ(console.cursorRow, 6);
    EXPECT_EQ(console.cursorColumn, 1);
}

TEST(ConsoleOutput, ControlBytes) {
    // The bytes 034 to 037 move the cursor and write nothing: after ab, left goes back to column
    // 2, so c replaces the b and the row reads ac. They are written in octal because such an
    // escape ends after three digits, while a hex one would take the following c as a digit. A
    // text with a zero byte is given its length, or it would end there.
    const struct {
        const char* name;
        std::string text;
        std::string row5;  // row 5 afterwards, trimmed
        int cursorRow, cursorColumn, bells;
    } cases[] = {
        {"tab to the next 8k+1", "ab\tc", "ab      c", 5, 10, 0},
        {"tab from a stop", "abcdefgh\tc", "abcdefgh        c", 5, 18, 0},
        {"bell writes nothing", "a\ab", "ab", 5, 3, 1},
        {"line feed", "ab\ncd", "ab", 6, 3, 0},
        {"carriage return", "ab\rcd", "ab", 6, 3, 0},
        {"home to the region's top", "ab\vcd", "ab", 1, 3, 0},
        {"right", "ab\034c", "ab c", 5, 5, 0},
        {"left", "ab\035c", "ac", 5, 3, 0},
        {"up", "ab\036c", "ab", 4, 4, 0},
        {"down", "ab\037c", "ab", 6, 4, 0},
        {"8 and 127 are glyphs", "a\b\177b", "a\b\177b", 5, 5, 0},
        {"0 and 255 are glyphs", std::string("a\0\xff", 3), std::string("a\0\xff", 3), 5, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Console console;
        const support::Bells bells(console);
        console.moveCursor(5, 1);
        console.printText(c.text);
        EXPECT_EQ(trimmed(console.rowText(5)), c.row5);
        EXPECT_EQ(console.cursorRow, c.cursorRow);
        EXPECT_EQ(console.cursorColumn, c.cursorColumn);
        EXPECT_EQ(bells.count(), c.bells);
    }
}

// Display codes put as they are: no control acted on, no wrap, nothing past column 80.
TEST(ConsoleOutput, PrintCellsPutsEachByteInOneCellCutAtColumnEighty) {
    Console console;
    const support::Bells bells(console);
    console.setColours(0, 7);
    console.moveCursor(5, 74);
    console.printCells(std::string("a\a\n\r\0\xffz", 7) + "cut");
    EXPECT_EQ(console.rowText(5).substr(73), std::string("a\a\n\r\0\xffz", 7));
    EXPECT_EQ(console.cell(5, 80), (Cell{'z', 0, 7}));
    EXPECT_EQ(trimmed(console.rowText(6)), "");
    EXPECT_EQ(console.cursorRow, 5);
    EXPECT_EQ(console.cursorColumn, 81);
    EXPECT_EQ(bells.count(), 0);
    console.printCells("more");  // past the end: nothing, not even a new line
    EXPECT_EQ(console.cursorRow, 5);
    EXPECT_EQ(trimmed(console.rowText(6)), "");
}

TEST(ConsoleOutput, FormFeedClearsTheRegionOnly) {
    Console console;
    labelRows(console);
    console.setScrollRegion(3, 10);
    console.moveCursor(5, 4);
    // The form feed homes the cursor to the region's top, so X lands on row 3 and not at row 5,
    // column 4.
    console.printText("\fX");
    for (int row = 3; row <= 10; ++row)
        EXPECT_EQ(trimmed(console.rowText(row)), row == 3 ? "X" : "");
    EXPECT_EQ(trimmed(console.rowText(2)), "row2");
    EXPECT_EQ(trimmed(console.rowText(11)), "row11");
}

TEST(ConsoleOutput, TabPastColumnEightyWrapsAndStopsAtNine) {
    Console console;
    console.moveCursor(5, 75);
    // Stops are at columns 1, 9, 17 and so on, so the next one after 75 is 81: the row is full and
    // the wrap is owed. The second tab wraps to row 6 first and then goes from column 1 to the
    // stop at 9.
    console.printText("\t");
    EXPECT_EQ(console.cursorRow, 5);
    EXPECT_EQ(console.cursorColumn, 81);
    console.printText("\tx");
    EXPECT_EQ(console.cell(6, 9).byte, 'x');
}

TEST(ConsoleOutput, NewLineOnRowTwentyFiveScrollsTheRegionAboveIt) {
    Console console;
    labelRows(console);
    console.setScrollRegion(22, 24);
    console.moveCursor(25, 10);
    // There is no row below 25, so the new line goes to the region's bottom and scrolls the
    // region: the text of row 22 is lost and rows 23 and 24 move up.
    console.newLine();
    EXPECT_EQ(console.cursorRow, 24);
    EXPECT_EQ(console.cursorColumn, 1);
    EXPECT_EQ(trimmed(console.rowText(21)), "row21");
    EXPECT_EQ(trimmed(console.rowText(22)), "row23");
    EXPECT_EQ(trimmed(console.rowText(23)), "row24");
    EXPECT_EQ(trimmed(console.rowText(24)), "");
    EXPECT_EQ(trimmed(console.rowText(25)), "row25");
}

TEST(ConsoleOutput, TextWrappingOffRowTwentyFiveContinuesOnTheRegionBottom) {
    Console console;
    labelRows(console);
    console.moveCursor(25, 79);
    console.printText("ab", false);  // fits exactly
    // The wrap owed on row 25 scrolls region 1-24 and puts c on its bottom row, while row 25 keeps
    // ab.
    console.printText("c");
    EXPECT_EQ(console.rowText(25).substr(78), "ab");
    EXPECT_EQ(trimmed(console.rowText(24)), "c");
    EXPECT_EQ(trimmed(console.rowText(23)), "row24");
}

TEST(ConsoleOutput, ScrollingKeepsRowsOutsideTheRegion) {
    Console console;
    labelRows(console);
    console.setScrollRegion(5, 8);
    console.moveCursor(8, 1);
    // An empty item with a new line only advances the row; from the region's bottom row that is
    // one scroll of rows 5 to 8.
    console.printText("", true);
    EXPECT_EQ(trimmed(console.rowText(4)), "row4");
    EXPECT_EQ(trimmed(console.rowText(5)), "row6");
    EXPECT_EQ(trimmed(console.rowText(7)), "row8");
    EXPECT_EQ(trimmed(console.rowText(8)), "");
    EXPECT_EQ(trimmed(console.rowText(9)), "row9");
}

TEST(ConsoleCursor, MoveCursorStaysInsideTheRegionOrRowTwentyFive) {
    const struct {
        int row, column, visibility, error;
    } cases[] = {
        {21, 1, Console::keepVisibility, 5},  {25, 1, Console::keepVisibility, 0},
        {22, 1, Console::keepVisibility, 0},  {24, 80, 1, 0},
        {26, 1, Console::keepVisibility, 5},  {23, 0, Console::keepVisibility, 5},
        {23, 81, Console::keepVisibility, 5}, {23, 1, 2, 5},
        {0, 1, Console::keepVisibility, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row) + " column " + std::to_string(c.column));
        Console console;
        // Region 22-24 leaves the cursor rows 22 to 24, and row 25 besides, so 21 and 26 are both
        // refused.
        console.setScrollRegion(22, 24);
        EXPECT_EQ(errorOf([&] { console.moveCursor(c.row, c.column, c.visibility); }), c.error);
        if (c.error == 0) {
            EXPECT_EQ(console.cursorRow, c.row);
            EXPECT_EQ(console.cursorColumn, c.column);
        } else {
            // A refused call leaves the cursor where setScrollRegion homed it, even when just the
            // column or the visibility was wrong.
            EXPECT_EQ(console.cursorRow, 22);
            EXPECT_EQ(console.cursorColumn, 1);
        }
    }
}

TEST(ConsoleCursor, VisibilityStaysUntilGivenAgainAndOmittedCoordinatesStay) {
    Console console;
    console.moveCursor(3, 4, 1);
    console.moveCursor(5, 6);
    EXPECT_TRUE(console.cursorVisible);
    // keepPlace keeps row 5 from the call before, while the column and the visibility change.
    console.moveCursor(Console::keepPlace, 9, 0);
    EXPECT_FALSE(console.cursorVisible);
    EXPECT_EQ(console.cursorRow, 5);
    EXPECT_EQ(console.cursorColumn, 9);
    console.moveCursor(7, Console::keepPlace);
    EXPECT_EQ(console.cursorRow, 7);
    EXPECT_EQ(console.cursorColumn, 9);
}

TEST(ConsoleCursor, PositionPastTheEndIsWhereTheNextCharacterGoes) {
    const struct {
        int top, bottom, row, expectRow, expectColumn;
        bool pastEnd;
    } cases[] = {
        {1, 24, 10, 11, 1, true}, {1, 24, 24, 24, 1, true},  {1, 24, 25, 24, 1, true},
        {1, 25, 25, 25, 1, true}, {22, 24, 25, 24, 1, true}, {1, 24, 10, 10, 80, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row) + " region bottom " + std::to_string(c.bottom));
        Console console;
        console.setScrollRegion(c.top, c.bottom);
        console.moveCursor(c.row, 80);
        // The byte in column 80 leaves the wrap owed. currentRow and currentColumn answer as if it
        // were done: from row 10 that is row 11, column 1. On the region's bottom row the answer
        // is that same row, since the scroll makes room there, and from row 25 outside the region
        // it is the region's bottom.
        if (c.pastEnd) console.printText("x");
        EXPECT_EQ(console.currentRow(), c.expectRow);
        EXPECT_EQ(console.currentColumn(), c.expectColumn);
    }
}

TEST(ConsoleCursor, TabToMovesByBlanksAndWrapsWhenTheTargetIsBehind) {
    // A target above 80 loses 80, so 100 means column 20 and 81 means column 1; one below 1 counts
    // as 1. From 30 to 20 the target is behind and is reached on row 6, while from 20 to 20
    // nothing moves.
    const struct {
        int from, n, row, column;
    } cases[] = {
        {10, 20, 5, 20}, {30, 20, 6, 20}, {20, 20, 5, 20}, {5, 0, 6, 1},
        {5, -7, 6, 1},   {1, 81, 5, 1},   {1, 100, 5, 20}, {81, 3, 6, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from) + " tabTo " + std::to_string(c.n));
        Console console;
        console.cursorRow = 5;
        console.cursorColumn = c.from;
        console.tabTo(c.n);
        EXPECT_EQ(console.cursorRow, c.row);
        EXPECT_EQ(console.cursorColumn, c.column);
    }
}

TEST(ConsoleCursor, TabToWritesBlanksOverOldText) {
    Console console;
    console.moveCursor(5, 1);
    console.printText(std::string(30, 'x'));
    console.moveCursor(5, 3);
    // The blanks go into columns 3 to 9, and the old x at the target column 10 stays.
    console.tabTo(10);
    EXPECT_EQ(console.rowText(5).substr(0, 12), "xx       xxx");
}

TEST(ConsoleRegion, SetScrollRegionChecksBoundsAndHomesTheCursor) {
    const struct {
        int top, bottom, error;
    } cases[] = {
        {1, 25, 0}, {22, 24, 0}, {24, 24, 0}, {0, 5, 5}, {6, 5, 5}, {1, 26, 5}, {26, 26, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.top) + "-" + std::to_string(c.bottom));
        Console console;
        // The cursor starts away from column 1, so that a region set without homing it would show,
        // even for region 24-24.
        console.moveCursor(24, 40);
        EXPECT_EQ(errorOf([&] { console.setScrollRegion(c.top, c.bottom); }), c.error);
        if (c.error == 0) {
            EXPECT_EQ(console.regionTop, c.top);
            EXPECT_EQ(console.regionBottom, c.bottom);
            EXPECT_EQ(console.cursorRow, c.top);
            EXPECT_EQ(console.cursorColumn, 1);
        } else {
            // A refused region leaves the one a new console starts with.
            EXPECT_EQ(console.regionTop, 1);
            EXPECT_EQ(console.regionBottom, 24);
        }
    }
}

TEST(ConsoleRegion, ResetScrollRegionIsTheWholeScreen) {
    Console console;
    console.setScrollRegion(22, 24);
    console.resetScrollRegion();
    EXPECT_EQ(console.regionTop, 1);
    // The bottom is 25 here and not the 24 of a new console: after a reset row 25 scrolls with the
    // others.
    EXPECT_EQ(console.regionBottom, 25);
    EXPECT_EQ(console.cursorRow, 1);
    EXPECT_EQ(console.cursorColumn, 1);
}

TEST(ConsoleRegion, ClearScreenBlanksRegionAndRowTwentyFiveClearRegionOnlyTheRegion) {
    for (bool wholeScreen : {true, false}) {
        SCOPED_TRACE(wholeScreen ? "clearScreen" : "clearRegion");
        Console console;
        labelRows(console);
        console.setScrollRegion(10, 20);
        console.moveCursor(15, 7);
        if (wholeScreen)
            console.clearScreen();
        else
            console.clearRegion();
        EXPECT_EQ(trimmed(console.rowText(9)), "row9");
        for (int row = 10; row <= 20; ++row) EXPECT_EQ(trimmed(console.rowText(row)), "") << row;
        EXPECT_EQ(trimmed(console.rowText(21)), "row21");
        EXPECT_EQ(trimmed(console.rowText(25)), wholeScreen ? "" : "row25");
        EXPECT_EQ(console.cursorRow, 10);
        EXPECT_EQ(console.cursorColumn, 1);
    }
}

TEST(ConsoleColours, CellsTakeTheCurrentAttributeWhenWrittenOrBlanked) {
    Console console;
    console.setColours(0, 7);
    console.moveCursor(24, 1);
    console.printText("A", true);  // scrolls: the new bottom row is blanked in reverse
    // The new line scrolled A up from row 24 together with its colours. Row 1 was not written or
    // blanked since the colours changed, so it keeps the old ones.
    EXPECT_EQ(console.cell(23, 1), (Cell{'A', 0, 7}));
    EXPECT_EQ(console.cell(24, 1), (Cell{' ', 0, 7}));
    EXPECT_EQ(console.cell(1, 1), (Cell{' ', lightGrey, black}));
    console.setColours(7, 0);
    console.clearScreen();
    EXPECT_EQ(console.cell(24, 1), (Cell{' ', lightGrey, black}));
    console.setColours(31, 15);
    // A tab writes blanks in the current colours and does not just skip: from column 1 the last of
    // them is at column 8.
    console.printText("\t");
    EXPECT_EQ(console.cell(1, 8), (Cell{' ', 31, 15}));
}

TEST(ConsoleColours, ValuesOutOfRangeAreError5) {
    const struct {
        int foreground, background, error;
    } cases[] = {
        {0, 7, 0}, {31, 15, 0}, {32, 0, 5}, {-1, 0, 5}, {7, 16, 5}, {7, -1, 5},
    };
    for (const auto& c : cases) {
        Console console;
        EXPECT_EQ(errorOf([&] { console.setColours(c.foreground, c.background); }), c.error)
            << c.foreground << "," << c.background;
        if (c.error != 0) {
            EXPECT_EQ(console.foreground, lightGrey);
        }
    }
}

TEST(ConsoleBell, CountsEachBell) {
    Console console;
    const support::Bells bells(console);
    console.bell();
    console.printText("\a\a");
    EXPECT_EQ(bells.count(), 3);
}

}  // namespace
}  // namespace recpad
