// Moving along a row: where Home, End, Left, Right, Tab and Shift-Tab put the cursor and the
// window origin, and how the ends of a record carry the cursor on to the neighbouring record.
#include "editor/horizontal.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "moves.h"
#include "scenario.h"

namespace recpad::test {
namespace {

// Plays key scripts on files built by makeRecords and compares the position they end in with
// worked-out numbers. The tables hold MoveCase rows, and checkMove plays each row in a Scenario of
// its own, so no position or edit carries over from one case to the next. Tests that look at the
// message row, the written file or a direct call on the editor drive a Scenario themselves. The
// numbers rest on a window of 20 rows by 80 columns whose origin moves sideways in steps of 40, so
// leftColumn is 1, 41, 81 or 121.
struct MoveCase {
    const char* name;
    int count;
    int length;
    Keys keys;
    // Row and column are screen positions counted from 1, and left is the record column shown at
    // screen column 1.
    int32_t row;
    int32_t column;
    int32_t left;
    int bells = 0;
    int32_t top = 1;
    bool rowEdited = false;  // the cursor row no longer shows its record as in the file
};

void checkMove(const MoveCase& c) {
    SCOPED_TRACE(c.name);
    Scenario s;
    runKeys(s, c.count, c.length, c.keys);
    EXPECT_EQ(s.state().cursorRow, c.row);
    EXPECT_EQ(s.state().cursorColumn, c.column);
    EXPECT_EQ(s.state().leftColumn, c.left);
    // The record column must agree with the two screen values: leftColumn 41 and screen column 60
    // give 41 + 60 - 1 = 100.
    EXPECT_EQ(s.state().recordColumn, c.left + c.column - 1);
    EXPECT_EQ(s.state().topRecord, c.top);
    EXPECT_EQ(s.bells(), c.bells);
    // The record on the cursor row is top + row - 1, so top 2 and row 20 mean record 21. The
    // expected row is built from the record as makeRecords wrote it, which an edited row would not
    // match.
    if (!c.rowEdited) {
        EXPECT_EQ(s.row(c.row), windowRow(c.top + c.row - 1, c.count, c.length, c.left))
            << s.screen();
    }
    // Horizontal moves write nothing, and nothing here flushes an edit.
    EXPECT_EQ(s.readFile("DATA.DAT"), makeRecords(c.count, c.length));
}

TEST(HomeAndEnd, CursorAndOriginLandWhereExpected) {
    using namespace key;
    // End aims at the last byte of the row's current text, not of the record. After 70 Dels a
    // 100-byte row ends at column 30, and with leftColumn 41 that lies outside the window, so the
    // origin returns to 1. The last case leaves rowEdited false because the cursor ends on row 2,
    // whose record is unchanged.
    const std::vector<MoveCase> cases = {
        {"Home from leftColumn 41 goes to record column 1", 5, 100, {end, home}, 1, 1, 1},
        {"End on a 100-byte row from leftColumn 1", 5, 100, {end}, 1, 60, 41},
        {"End on an 80-byte row stays in the first window", 5, 80, {end}, 1, 80, 1},
        {"End on an 81-byte row scrolls once", 5, 81, {end}, 1, 41, 41},
        {"End on a 200-byte row from leftColumn 81 scrolls on to 121", 5, 200,
         seq({rep(right, 120), {end}}), 1, 80, 121},
        // Del at record column 1 cuts the 200-byte row to 100 bytes.
        {"End on a 100-byte row with leftColumn 81 never scrolls left", 5, 200,
         seq({rep(del, 100), rep(right, 120), {end}}), 1, 20, 81, 0, 1, true},
        {"End on a row ending left of the window shows the row's end", 5, 100,
         seq({rep(del, 70), rep(right, 80), {end}}), 1, 30, 1, 0, 1, true},
        {"End on an emptied row with the window scrolled goes to column 1", 5, 100,
         seq({rep(del, 100), rep(right, 80), {end}}), 1, 1, 1, 0, 1, true},
        {"End on an emptied row", 5, 10, seq({rep(del, 10), rep(right, 3), {end}}), 1, 1, 1, 0, 1,
         true},
        {"End on a row longer than the record carries to the next record",
         5,
         10,
         {ins, "X", "Y", ins, end},
         2,
         1,
         1},
    };
    for (const MoveCase& c : cases) checkMove(c);
}

// The origin is 1 before and after this Home, so the redraw cannot be a side effect of scrolling.
// Text printed over row 3 must be gone afterwards.
TEST(HomeAndEnd, HomeRedrawsTheWindowAlsoAtLeftColumn1) {
    Scenario s;
    runKeys(s, 5, 10, rep(key::right, 5));
    s.console.moveCursor(3, 1);
    s.console.printText("scribbled");
    // Called directly, after the key script has ended, so that the scribble is made between the
    // last key and the move.
    moveHome(*s.editor);
    EXPECT_EQ(s.row(3), windowRow(3, 5, 10));
    EXPECT_EQ(s.console.cursorRow, 1);
    EXPECT_EQ(s.console.cursorColumn, 1);
    EXPECT_EQ(s.state().recordColumn, 1);
}

TEST(LeftAndRight, CursorAndOriginLandWhereExpected) {
    using namespace key;
    // Eighty Rights from column 1 reach record column 81, shown at screen column 41 with
    // leftColumn 41. Forty Lefts then reach screen column 1, and the forty-first scrolls back to
    // column 40. Where no neighbouring record exists the column still changes as in a carry and
    // the bell rings: Left on record 1 ends at its last column, Right on the last record at column
    // 1.
    const std::vector<MoveCase> cases = {
        {"Left inside the window", 5, 10, seq({rep(right, 5), rep(left, 2)}), 1, 4, 1},
        {"Left at screen column 1 with leftColumn 41 scrolls back", 5, 100,
         seq({rep(right, 80), rep(left, 41)}), 1, 40, 1},
        {"Left at record column 1 goes to the end of the record above", 5, 100,
         seq({rep(down, 4), {left}}), 4, 60, 41},
        {"Left at record column 1 of record 1 rings at the end of record 1",
         5,
         100,
         {left},
         1,
         60,
         41,
         1},
        {"Left at record column 1 on row 1 shifts the window back", 25, 100,
         seq({rep(down, 20), rep(up, 19), {left}}), 1, 60, 41},
        {"Left with a record length of 1 goes to the record above", 5, 1, {down, left}, 1, 1, 1},
        {"Right with a record length of 1 goes to the record below", 5, 1, {right}, 2, 1, 1},
        {"Right inside the window", 5, 10, rep(right, 3), 1, 4, 1},
        {"Right at screen column 80 of a 200-byte record scrolls", 5, 200, rep(right, 80), 1, 41,
         41},
        {"Right at screen column 80 of an 80-byte record carries", 5, 80, rep(right, 80), 2, 1, 1},
        {"Right at the last column of row 20 shifts the window", 25, 10,
         seq({rep(down, 19), {end, right}}), 20, 1, 1, 0, 2},
        {"Right at the last column of the last record rings", 5, 100,
         seq({rep(down, 4), {end, right}}), 5, 1, 1, 1},
    };
    for (const MoveCase& c : cases) checkMove(c);
}

TEST(Tabs, TabGoesToTheNextMultipleOf8WithinTheRecord) {
    using namespace key;
    // Rights put the cursor at their number plus 1, so 79 of them reach column 80. Tab then aims
    // at 88, which scrolls the window and shows as 41 + 48 - 1. The record length caps the target:
    // in a record of 84 bytes the cursor stops at 84, and at the last column it stays without a
    // bell.
    const std::vector<MoveCase> cases = {
        {"Tab from 1 goes to 8", 5, 100, {tab}, 1, 8, 1},
        {"Tab from 8 goes to 16", 5, 100, seq({rep(right, 7), {tab}}), 1, 16, 1},
        {"Tab from 15 goes to 16", 5, 100, seq({rep(right, 14), {tab}}), 1, 16, 1},
        {"Tab from 16 goes to 24", 5, 100, seq({rep(right, 15), {tab}}), 1, 24, 1},
        {"Tab from 17 of a 20-byte record stops at 20", 5, 20, seq({rep(right, 16), {tab}}), 1, 20,
         1},
        {"Tab at 20 of a 20-byte record stays, silently", 5, 20, seq({rep(right, 19), {tab}}), 1,
         20, 1},
        {"Tab at screen column 80 scrolls to 88", 5, 100, seq({rep(right, 79), {tab}}), 1, 48, 41},
        {"Tab at screen column 80 of an 84-byte record stops at 84", 5, 84,
         seq({rep(right, 79), {tab}}), 1, 44, 41},
        {"Tab at the last column of an 80-byte record stays", 5, 80, seq({rep(right, 79), {tab}}),
         1, 80, 1},
    };
    for (const MoveCase& c : cases) checkMove(c);
}

TEST(Tabs, ShiftTabTargets) {
    struct Case {
        int from;
        int to;
    };
    // The target is the largest multiple of 8 not above from - 7, or column 1 where that gives 0.
    // From 22 this is 15, so 8; from 23 it is 16; from 14 it is 7, so 1. The pairs sit on both
    // sides of each change of target.
    const std::vector<Case> cases = {
        {1, 1},   {7, 1},   {14, 1},  {15, 8},  {17, 8},  {22, 8},  {23, 16},
        {30, 16}, {31, 24}, {38, 24}, {39, 32}, {46, 32}, {47, 40}, {54, 40},
    };
    for (const Case& c : cases) {
        // MoveCase keeps only a pointer to the name, so the string has to live until checkMove
        // returns.
        std::string name = "Shift-Tab from " + std::to_string(c.from);
        checkMove({name.c_str(), 5, 100, seq({rep(key::right, c.from - 1), {key::shiftTab}}), 1,
                   c.to, 1});
    }
}

TEST(Tabs, ShiftTabLeftOfTheWindowScrollsBack) {
    using namespace key;
    // Right 80 times: leftColumn 41, screen column 41 (record column 81).
    const std::vector<MoveCase> cases = {
        {"Shift-Tab from 43 with leftColumn 41 lands on 32", 5, 100,
         seq({rep(right, 80), rep(left, 38), {shiftTab}}), 1, 32, 1},
        {"Shift-Tab from 48 with leftColumn 41 lands on 40", 5, 100,
         seq({rep(right, 80), rep(left, 33), {shiftTab}}), 1, 40, 1},
        {"Shift-Tab from 55 with leftColumn 41 stays in the window", 5, 100,
         seq({rep(right, 80), rep(left, 26), {shiftTab}}), 1, 8, 41},
    };
    for (const MoveCase& c : cases) checkMove(c);
}

TEST(Carries, RefusedCarryKeepsTheCarrysColumnOnTheOffendingRow) {
    using namespace key;
    {
        SCOPED_TRACE("Left at record 2's column 1 while row 20 is one byte long");
        Scenario s;
        // After 20 Downs the window starts at record 2 and row 20 holds record 21, which the
        // inserted X makes 101 bytes long. Nineteen Ups reach row 1 at column 2. The first Left
        // goes to column 1, the second asks for record 1, which would push row 20 out of the
        // window.
        runKeys(s, 25, 100, seq({rep(down, 20), {ins, "X", ins}, rep(up, 19), rep(left, 2)}));
        EXPECT_EQ(s.bells(), 1);
        EXPECT_EQ(s.row(22).substr(49, 12), "LENGTH= 101 ");
        EXPECT_EQ(s.state().topRecord, 2);
        // The window stays, and the cursor goes to the row that blocked the shift, but at the
        // column the carry was heading for: 41 + 60 - 1 = 100, the end of a record.
        EXPECT_EQ(s.state().cursorRow, 20);
        EXPECT_EQ(s.state().cursorColumn, 60);
        EXPECT_EQ(s.state().leftColumn, 41);
    }
    {
        SCOPED_TRACE("Right at the end of row 20 while row 1 is one byte long");
        Scenario s;
        // Row 1 grows to 11 bytes. Right at the end of row 20 would bring in record 21 and drop
        // row 1, so the shift is turned down and the cursor lands on row 1.
        runKeys(s, 25, 10, seq({{ins, "X", ins}, rep(down, 19), {end, right}}));
        EXPECT_EQ(s.bells(), 1);
        EXPECT_EQ(s.row(22).substr(49, 11), "LENGTH= 11 ");
        EXPECT_EQ(s.state().topRecord, 1);
        EXPECT_EQ(s.state().cursorRow, 1);
        EXPECT_EQ(s.state().cursorColumn, 1);
        EXPECT_EQ(s.state().leftColumn, 1);
        EXPECT_EQ(s.readFile("DATA.DAT"), makeRecords(25, 10));
    }
}

TEST(Carries, CarryAtTheWindowEdgeWritesOnlyTheRowThatLeaves) {
    using namespace key;
    Scenario s;
    // X on record 1 and Y on record 2; Right at the end of row 20 lets record 1 leave.
    runKeys(s, 25, 10, seq({{"X", down, "Y"}, rep(down, 18), {end, right}}));
    EXPECT_EQ(s.state().topRecord, 2);
    EXPECT_EQ(s.state().cursorRow, 20);
    std::string file = makeRecords(25, 10);
    // Only record 1 has changed in the file. The Y typed on record 2 must not be there yet, since
    // that row is still in the window.
    file.replace(0, 10, "X" + recordText(1, 10).substr(1));
    EXPECT_EQ(s.readFile("DATA.DAT"), file);
    // The shift moves record 2 from row 2 to row 1, and its changed flag has to move with it, or
    // the Y would not be written later.
    EXPECT_TRUE(s.editor->page.flag(1));  // record 2, still in the buffer
}

}  // namespace
}  // namespace recpad::test
