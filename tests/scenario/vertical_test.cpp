// Moving between records and pages, and the jump: where the window and the cursor land, when
// the bell rings, which rows of the wrong length refuse a move, and which records reach the file.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "moves.h"
#include "scenario.h"
#include "tests/support/machine.h"

namespace recpad::test {
namespace {

// Ctrl-J, the number typed key by key, Enter.
Keys jump(std::string_view number) {
    Keys k{key::ctrl('J')};
    for (char c : number) k.emplace_back(Key::byte(static_cast<unsigned char>(c)));
    k.push_back(key::enter);
    return k;
}

// Record n is counted from 1, so record 21 of length 10 starts at byte 200. `text` must be exactly
// `length` bytes: replace would otherwise shift every record behind it, and the comparison would
// fail for the wrong reason. `file` is taken by value, so calls can be chained on one expected
// file.
std::string withRecord(std::string file, int n, int length, const std::string& text) {
    file.replace(std::size_t(n - 1) * std::size_t(length), std::size_t(length), text);
    return file;
}

// Offset 49 counts from 0, so the field is columns 50 to 78 of screen row 22.
std::string messageField(const Scenario& s) {
    return s.row(22).substr(49, 29);
}

// The message field's text, blank-filled to the field's 29 columns.
std::string field(const std::string& text) {
    return padded(text, 29);
}

// One key script on a new file of `count` records of `length` bytes, and the state it must end in.
// The defaults fit a script that rings no bell and ends in column 1 with the window at the left
// edge. Initialization is by position, so a case that names column or left must give bells too,
// even when it is 0.
struct MoveCase {
    const char* name;
    int count;
    int length;
    Keys keys;
    int32_t top;
    int32_t row;
    int bells = 0;
    int32_t column = 1;
    int32_t left = 1;
};

// Runs one case in a Scenario of its own, so that bells, edits and the file of one case cannot
// reach the next. The trace puts the case name on each failure.
void checkMove(const MoveCase& c) {
    SCOPED_TRACE(c.name);
    Scenario s;
    runKeys(s, c.count, c.length, c.keys);
    EXPECT_EQ(s.state().topRecord, c.top);
    EXPECT_EQ(s.state().cursorRow, c.row);
    EXPECT_EQ(s.state().cursorColumn, c.column);
    EXPECT_EQ(s.state().leftColumn, c.left);
    EXPECT_EQ(s.bells(), c.bells);
    // Row r shows record top + r - 1: with top 81, row 20 must show record 100. The two edge rows
    // and the cursor's row are sampled, and a row beyond the count is expected as windowRow draws
    // it.
    for (int r : {1, c.row, 20})
        EXPECT_EQ(s.row(r), windowRow(c.top + r - 1, c.count, c.length, c.left))
            << "row " << r << "\n"
            << s.screen();
    // Nothing was edited, so nothing may have been written.
    EXPECT_EQ(s.readFile("DATA.DAT"), makeRecords(c.count, c.length));
}

// Page moves go by 20 records, stop at record 1, and lift the cursor when the new page has fewer
// rows than the one it stood on.
TEST(PageMoves, WindowAndCursorLandWhereExpected) {
    using namespace key;
    // With 25 records, nine Downs reach row 10; PgDn makes 21 the top record, and only rows 1 to 5
    // hold records, so the cursor goes to row 5 (25 - 21 + 1). With 12 records the last page
    // cannot start at 12 - 19, so it starts at 1. In the 100-byte case End reaches byte 100 as
    // screen column 60 with left column 41 (41 + 60 - 1), and the page moves must leave both
    // alone.
    const std::vector<MoveCase> cases = {
        {"last page of 100 records puts record 100 on row 20", 100, 10, {ctrlPgDn}, 81, 1},
        {"page up from the last page", 100, 10, {ctrlPgDn, pgUp}, 61, 1},
        {"page up from record 15 stops at record 1", 100, 10, seq({jump("15"), {pgUp}}), 1, 1},
        {"page up on the first page rings", 100, 10, {pgUp}, 1, 1, 1},
        {"page down keeps the cursor row", 100, 10, seq({rep(down, 6), {pgDn}}), 21, 7},
        {"page down onto a short last page lifts the cursor to the last record", 25, 10,
         seq({rep(down, 9), {pgDn}}), 21, 5},
        {"page down with the last record shown rings", 25, 10, seq({rep(down, 9), {pgDn, pgDn}}),
         21, 5, 1},
        {"21 records: page down from row 1 lands on record 21", 21, 10, {pgDn}, 21, 1},
        {"21 records: page down from row 12 lands on record 21", 21, 10,
         seq({rep(down, 11), {pgDn}}), 21, 1},
        {"21 records: page down from row 20 lands on record 21", 21, 10,
         seq({rep(down, 19), {pgDn}}), 21, 1},
        {"exactly 20 records: page down rings", 20, 10, seq({rep(down, 7), {pgDn}}), 1, 8, 1},
        {"12 records: last page starts at record 1 and keeps the row", 12, 10,
         seq({rep(down, 4), {ctrlPgDn}}), 1, 5},
        {"first page from the last page keeps the row", 100, 10,
         seq({{ctrlPgDn}, rep(down, 3), {ctrlPgUp}}), 1, 4},
        {"first page on the first page", 100, 10, {ctrlPgUp}, 1, 1},
        {"last page on the last page", 100, 10, {ctrlPgDn, ctrlPgDn}, 81, 1},
        {"page moves keep the window origin and the screen column", 100, 100,
         seq({{end, pgDn}, rep(down, 2), {pgDn, pgUp}}), 21, 3, 0, 60, 41},
    };
    for (const MoveCase& c : cases) checkMove(c);
}

// Line moves change the cursor row inside the window and shift the window by one record at its
// edges.
TEST(LineMoves, WindowAndCursorLandWhereExpected) {
    using namespace key;
    // Nineteen Downs bring the cursor from row 1 to row 20, so it is the twentieth that shifts the
    // window or rings. The same holds for Up: after 20 Downs the top is 2 and the row 20, 19 Ups
    // reach row 1, and the twentieth brings record 1 back. In the last case 21 Downs give top 3
    // and row 20, three Ups give row 17, and 12 Rights give column 13.
    const std::vector<MoveCase> cases = {
        {"down inside the window", 25, 10, rep(down, 5), 1, 6},
        {"down at row 20 shifts the window by one record", 25, 10, rep(down, 20), 2, 20},
        {"down at row 20 on the last record rings and does not shift", 20, 10, rep(down, 20), 1, 20,
         1},
        {"down on the last record inside the window rings", 5, 10, rep(down, 5), 1, 5, 1},
        {"down on record 100 of the last page rings", 100, 10, seq({{ctrlPgDn}, rep(down, 20)}), 81,
         20, 1},
        {"up on record 1 rings", 25, 10, {up}, 1, 1, 1},
        {"up inside the window", 25, 10, seq({rep(down, 6), rep(up, 2)}), 1, 5},
        {"up at row 1 shifts the window back", 25, 10, seq({rep(down, 20), rep(up, 20)}), 1, 1},
        {"line moves keep the screen column", 30, 30,
         seq({rep(right, 12), rep(down, 21), rep(up, 3)}), 3, 17, 0, 13},
    };
    for (const MoveCase& c : cases) checkMove(c);
}

TEST(NoWholeRecord, MovesAndJumpsRing) {
    using namespace key;
    Scenario s;
    s.writeFile("PART.DAT", std::string(50, 'q'));
    s.open("PART.DAT", "100").type("C");
    for (const Key& k : seq({{down, up, pgUp, pgDn}, jump("1")})) s.press(k);
    ASSERT_EQ(s.run().kind, ProgramEnd::Kind::inputEnded) << s.screen();
    // The partial-record warning rings once before the editor starts.
    EXPECT_EQ(s.bells(), 1 + 5);
    EXPECT_EQ(s.state().topRecord, 1);
    EXPECT_EQ(s.state().cursorRow, 1);
    EXPECT_EQ(s.rowTrimmed(1), "PAST EOF");
    EXPECT_EQ(s.readFile("PART.DAT"), std::string(50, 'q'));
}

TEST(NoWholeRecord, FirstAndLastPageWriteAnEditedRow1AsRecord1) {
    for (const Key& move : {key::ctrlPgUp, key::ctrlPgDn}) {
        SCOPED_TRACE(move == key::ctrlPgUp ? "first page" : "last page");
        Scenario s;
        s.writeFile("PART.DAT", std::string(50, 'q'));
        s.open("PART.DAT", "100").type("C").type("X").press(move);
        ASSERT_EQ(s.run().kind, ProgramEnd::Kind::inputEnded) << s.screen();
        EXPECT_EQ(s.readFile("PART.DAT"), padded("XAST EOF", 100));
        // recordCount is unchanged, so the reloaded row 1 is past the end again.
        EXPECT_EQ(s.rowTrimmed(1), "PAST EOF");
        EXPECT_FALSE(s.editor->page.flag(1));
    }
}

// The counterpart of the test before: with the same two moves and no edit, the "PAST EOF" text on
// the screen must not replace the partial record.
TEST(NoWholeRecord, FirstPageWithoutAnEditLeavesThePartialRecord) {
    Scenario s;
    s.writeFile("PART.DAT", std::string(50, 'q'));
    s.open("PART.DAT", "100").type("C").press(key::ctrlPgUp).press(key::ctrlPgDn);
    ASSERT_EQ(s.run().kind, ProgramEnd::Kind::inputEnded) << s.screen();
    EXPECT_EQ(s.readFile("PART.DAT"), std::string(50, 'q'));
}

// Typing X leaves the cursor in column 2, so two rows down Y replaces the digit of "R3:". From row
// 3, 17 Downs reach row 20 and the eighteenth shifts the window.
TEST(Writes, DownAtTheBottomEdgeWritesOnlyTheRowThatLeaves) {
    using namespace key;
    Scenario s;
    // X on record 1, Y on record 3; then down past row 20 so that record 1 leaves.
    runKeys(s, 25, 10, seq({typed("X"), rep(down, 2), typed("Y"), rep(down, 18)}));
    // Record 1 has left the window and is the only change in the file. Record 3 is now on row 2,
    // with its edit and flag still only in the buffer.
    EXPECT_EQ(s.state().topRecord, 2);
    std::string file = makeRecords(25, 10);
    EXPECT_EQ(s.readFile("DATA.DAT"), withRecord(file, 1, 10, "X" + recordText(1, 10).substr(1)));
    EXPECT_EQ(s.rowTrimmed(2), "RY" + recordText(3, 10).substr(2));
    EXPECT_TRUE(s.editor->page.flag(2));
}

// Twenty Downs give top 2 with the cursor on row 20, which is record 21, where Z goes into column
// 1. Nineteen Ups reach row 1, where W goes into column 2, and one more Up pushes record 21 out at
// the bottom.
TEST(Writes, UpAtTheTopEdgeWritesOnlyTheRowThatLeaves) {
    using namespace key;
    Scenario s;
    // Z on record 21 (row 20 of the window from record 2), W on record 2; then up past row 1.
    runKeys(s, 25, 10, seq({rep(down, 20), typed("Z"), rep(up, 19), typed("W"), {up}}));
    EXPECT_EQ(s.state().topRecord, 1);
    std::string file = makeRecords(25, 10);
    EXPECT_EQ(s.readFile("DATA.DAT"), withRecord(file, 21, 10, "Z" + recordText(21, 10).substr(1)));
    // Record 2, now on row 2, keeps its edit and its flag in the buffer.
    EXPECT_EQ(s.rowTrimmed(2), "RW" + recordText(2, 10).substr(2));
    EXPECT_TRUE(s.editor->page.flag(2));
}

// Unlike a line move, a page move or a jump replaces the whole window, so both edited rows must be
// in the file afterwards and no flag may stay set.
TEST(Writes, PageMovesWriteEveryModifiedRowAndNoOther) {
    using namespace key;
    // Record 22 is already on row 2 when the last case jumps to it, and the jump must still write
    // both edits.
    const std::vector<std::pair<const char*, Keys>> moves = {
        {"page down", {pgDn}},      {"page up", {pgUp}},
        {"first page", {ctrlPgUp}}, {"last page", {ctrlPgDn}},
        {"jump", jump("60")},       {"jump to a record on the same page", jump("22")},
    };
    // A overwrites column 1 and leaves the cursor in column 2, so four rows down B replaces the
    // first digit of "R25:" and gives "RB5:".
    for (const auto& [name, move] : moves) {
        SCOPED_TRACE(name);
        Scenario s;
        // A on record 21 (row 1), B on record 25 (row 5, at column 2).
        runKeys(s, 100, 10, seq({jump("21"), typed("A"), rep(down, 4), typed("B"), move}));
        std::string file = makeRecords(100, 10);
        file = withRecord(file, 21, 10, "A" + recordText(21, 10).substr(1));
        file = withRecord(file, 25, 10, "RB" + recordText(25, 10).substr(2));
        EXPECT_EQ(s.readFile("DATA.DAT"), file);
        for (int r = 1; r <= 20; ++r) EXPECT_FALSE(s.editor->page.flag(r)) << "row " << r;
    }
}

// 20 records just fill the window, so there is nothing to move to in either direction. Each script
// rings exactly once, also the one with 20 Downs: 19 of them reach row 20 and only the last one
// rings.
TEST(Writes, RefusedAndBelledMovesWriteNothing) {
    using namespace key;
    const std::vector<std::pair<const char*, Keys>> moves = {
        {"page down with the last record shown", {pgDn}},
        {"page up on the first page", {pgUp}},
        {"down on the last record", rep(down, 20)},
        {"jump to record 0", jump("0")},
    };
    for (const auto& [name, move] : moves) {
        SCOPED_TRACE(name);
        Scenario s;
        runKeys(s, 20, 10, seq({typed("X"), move}));
        EXPECT_EQ(s.bells(), 1);
        EXPECT_EQ(s.readFile("DATA.DAT"), makeRecords(20, 10));
        // The edit is kept, not dropped: row 1 still shows the X and is still flagged for a later
        // write.
        EXPECT_TRUE(s.editor->page.flag(1));
        EXPECT_EQ(s.rowTrimmed(1), "X" + recordText(1, 10).substr(1));
    }
}

// The first Ins turns inserting on, so X makes row 1 11 bytes long, and the second turns it off
// again. The twentieth Down would push that row out, so it is refused and the cursor goes from row
// 20 back to row 1, the row to be mended.
TEST(LengthCheck, DownAtRow20RefusedWhenRow1IsTooLong) {
    using namespace key;
    Scenario s;
    runKeys(s, 25, 10, seq({{ins}, typed("X"), {ins}, rep(down, 20)}));
    EXPECT_EQ(s.bells(), 1);
    // The comparison covers all 29 columns, so text left over from an earlier message would fail
    // it too.
    EXPECT_EQ(messageField(s), field("LENGTH= 11 "));
    EXPECT_EQ(s.state().topRecord, 1);
    EXPECT_EQ(s.state().cursorRow, 1);
    EXPECT_EQ(s.state().cursorColumn, 2);
    EXPECT_EQ(s.rowTrimmed(1), "X" + recordText(1, 10));
    EXPECT_EQ(s.readFile("DATA.DAT"), makeRecords(25, 10));
}

// On this move the length counts only for the row that leaves. Row 5 is too long, but the row
// going out is record 1, which has the right length. Of the 16 Downs after the edit, 15 reach row
// 20 and the last one shifts the window.
TEST(LengthCheck, DownAtRow20PassesAWrongRowThatStays) {
    using namespace key;
    Scenario s;
    runKeys(s, 25, 10, seq({rep(down, 4), {ins}, typed("X"), {ins}, rep(down, 16)}));
    EXPECT_EQ(s.bells(), 0);
    EXPECT_EQ(s.state().topRecord, 2);
    EXPECT_EQ(s.state().cursorRow, 20);
    // Record 5 moved up to row 4 with its extra byte and its flag.
    EXPECT_EQ(s.rowTrimmed(4), "X" + recordText(5, 10));
    EXPECT_TRUE(s.editor->page.flag(4));
    // Record 5 is still in the window, so its extra byte has not reached the file.
    EXPECT_EQ(s.readFile("DATA.DAT"), makeRecords(25, 10));
}

// Going up, the row that leaves is row 20. Record 21 is made 11 bytes long there; 19 Ups reach row
// 1, and the twentieth is refused and sends the cursor back down to row 20.
TEST(LengthCheck, UpAtRow1RefusedWhenRow20IsTheOnlyWrongRow) {
    using namespace key;
    Scenario s;
    runKeys(s, 25, 10, seq({rep(down, 20), {ins}, typed("X"), {ins}, rep(up, 20)}));
    EXPECT_EQ(s.bells(), 1);
    EXPECT_EQ(messageField(s), field("LENGTH= 11 "));
    EXPECT_EQ(s.state().topRecord, 2);
    EXPECT_EQ(s.state().cursorRow, 20);
    EXPECT_EQ(s.state().cursorColumn, 2);
    EXPECT_EQ(s.readFile("DATA.DAT"), makeRecords(25, 10));
}

// This pins how two wrong rows work together: when a row above row 20 is wrong as well, Up at row
// 1 is not refused, and row 20 is written cut or padded to the record length. A change to the
// length check must keep this apart from the test before, where row 20 is the only wrong row.
TEST(LengthCheck, UpAtRow1WritesRow20FittedWhenAnEarlierRowIsWrong) {
    using namespace key;
    const std::string rec21 = recordText(21, 10);
    struct Case {
        const char* name;
        Keys edit;
        std::string written;
    };
    // With X inserted in front, the 11 bytes are cut to X and the first 9 of the record. With the
    // first byte deleted, the 9 bytes left get one space at the end.
    const std::vector<Case> cases = {
        {"one byte too long is cut", {ins, "X", ins}, "X" + rec21.substr(0, 9)},
        {"one byte short is padded with a space", {del}, rec21.substr(1) + " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        // Row 20 (record 21) and row 3 (record 4) both of the wrong length.
        runKeys(s, 25, 10, seq({rep(down, 20), c.edit, rep(up, 17), c.edit, rep(up, 3)}));
        // From row 20, 17 Ups reach row 3, two more reach row 1, and the third of the last group
        // shifts the window without a bell.
        EXPECT_EQ(s.bells(), 0);
        EXPECT_EQ(s.state().topRecord, 1);
        EXPECT_EQ(s.state().cursorRow, 1);
        EXPECT_EQ(s.readFile("DATA.DAT"), withRecord(makeRecords(25, 10), 21, 10, c.written));
    }
}

// A page move or jump needs every row to have the right length. It names the first wrong row from
// the top, whichever row the cursor is on, and writes none of the modified rows.
TEST(LengthCheck, PageMovesRefuseAnyWrongRowNamingTheFirst) {
    using namespace key;
    const std::vector<std::pair<const char*, Keys>> moves = {
        {"page down", {pgDn}},     {"page up", {pgUp}},  {"first page", {ctrlPgUp}},
        {"last page", {ctrlPgDn}}, {"jump", jump("50")},
    };
    for (const auto& [name, move] : moves) {
        SCOPED_TRACE(name);
        Scenario s;
        // Row 4 one byte long (cursor left at column 2), row 9 one byte short.
        Keys setup = seq({jump("21"),
                          rep(down, 3),
                          {ins},
                          typed("X"),
                          {ins},
                          rep(down, 5),
                          {del},
                          rep(down, 3)});
        runKeys(s, 100, 10, seq({setup, move}));
        // The setup ends on row 12, so a cursor on row 4 shows that the refusal moved it there.
        EXPECT_EQ(s.bells(), 1);
        EXPECT_EQ(messageField(s), field("LENGTH= 11 "));
        EXPECT_EQ(s.state().topRecord, 21);
        EXPECT_EQ(s.state().cursorRow, 4);
        EXPECT_EQ(s.state().cursorColumn, 2);
        EXPECT_TRUE(s.editor->page.flag(4));
        EXPECT_TRUE(s.editor->page.flag(9));
        EXPECT_EQ(s.readFile("DATA.DAT"), makeRecords(100, 10));

        // Row 4 repaired, the same move names row 9.
        Scenario t;
        // A new Scenario replays the setup, as the first has used up its input. The refused move
        // leaves the cursor behind the inserted X, so Backspace removes just that byte and row 4
        // is 10 bytes long again. Row 9 is then the first wrong row.
        runKeys(t, 100, 10, seq({setup, move, {key::backspace}, move}));
        EXPECT_EQ(t.bells(), 2);
        EXPECT_EQ(messageField(t), field("LENGTH= 9 "));
        EXPECT_EQ(t.state().topRecord, 21);
        EXPECT_EQ(t.state().cursorRow, 9);
        // Column 1, not 2, because Backspace moved the cursor left before the second refusal.
        EXPECT_EQ(t.state().cursorColumn, 1);
        EXPECT_EQ(t.readFile("DATA.DAT"), makeRecords(100, 10));
    }
}

// The range test comes before the rounding, so a number that would round into the range is still
// refused.
TEST(Jump, TypedNumberIsComparedAsTypedThenRounded) {
    struct Case {
        const char* typed;
        int32_t top;  // 0: refused
    };
    // With 50 records, "50.4" would round to 50 and "0.7" to 1, yet both are refused as typed.
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. A leading space and an
    // exponent are accepted; an empty answer and "abc" are refused just as 0 is.
    const std::vector<Case> cases = {
        {"7", 7}, {"1", 1},  {"50", 50}, {"2.5", 2}, {"3.5", 4},  {"1e1", 10}, {" 12", 12},
        {"0", 0}, {"51", 0}, {"", 0},    {"abc", 0}, {"50.4", 0}, {"0.7", 0},  {"-3", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
        // Starting away from row 1 and column 1 tells the outcomes apart: a jump that is made sets
        // the row to 1, a refused one leaves it at 3, and both keep column 5.
        Scenario s;
        // The cursor on row 3 at column 5 before the jump.
        runKeys(s, 50, 10, seq({rep(key::down, 2), rep(key::right, 4), jump(c.typed)}));
        EXPECT_EQ(s.state().cursorColumn, 5);
        EXPECT_EQ(s.state().leftColumn, 1);
        if (c.top == 0) {
            EXPECT_EQ(s.bells(), 1);
            EXPECT_EQ(s.state().topRecord, 1);
            EXPECT_EQ(s.state().cursorRow, 3);
            // A refused jump leaves the prompt and the answer standing; one that is made blanks
            // the field.
            EXPECT_EQ(messageField(s), field(std::string("Jump to record #: ") + c.typed));
        } else {
            EXPECT_EQ(s.bells(), 0);
            EXPECT_EQ(s.state().topRecord, c.top);
            EXPECT_EQ(s.state().cursorRow, 1);
            EXPECT_EQ(messageField(s), field(""));
            // All 20 rows are checked because a jump may put any record on top: after a jump to
            // 50, row 1 is the last record and the other 19 lie past the end.
            for (int r = 1; r <= 20; ++r)
                EXPECT_EQ(s.row(r), windowRow(c.top + r - 1, 50, 10)) << "row " << r;
        }
        EXPECT_EQ(s.readFile("DATA.DAT"), makeRecords(50, 10));
    }
}

// The second answer is shorter than the first on purpose: if the old digits were not blanked, the
// field would end in "99345".
TEST(Jump, PromptAfterARefusedJumpShowsOnlyTheNewAnswer) {
    Scenario s;
    runKeys(s, 50, 10, seq({jump("12345"), jump("99")}));
    EXPECT_EQ(s.bells(), 2);
    EXPECT_EQ(messageField(s), field("Jump to record #: 99"));
}

// The X typed before the prompt is a pending edit, and the break must not write it.
TEST(Jump, CtrlCAtThePromptIsABreakThatWritesNothing) {
    Scenario s;
    s.writeFile("DATA.DAT", makeRecords(50, 10));
    s.open("DATA.DAT", "10").type("X").press(key::ctrl('J')).type("12").press(key::ctrl('C'));
    EXPECT_EQ(s.run().kind, ProgramEnd::Kind::breakKey) << s.screen();
    // The prompt is 18 characters, the answer 2 and "*Break*" 7, which gives the 27 columns
    // compared.
    EXPECT_EQ(s.row(22).substr(49, 27), "Jump to record #: 12*Break*");
    EXPECT_EQ(s.state().topRecord, 1);
    EXPECT_EQ(s.readFile("DATA.DAT"), makeRecords(50, 10));
}

TEST(HugeFile, MovesNearRecord2147483647StayInBounds) {
    using namespace key;
    // 2^31 - 1 one-byte records, sparse: the largest record count there is.
    constexpr int32_t last = 2147483647;
    Scenario s;
    const std::string why = support::makeSparseFile(s.path("BIG.DAT"), std::uintmax_t(last));
    if (!why.empty()) GTEST_SKIP() << why;
    s.open("BIG.DAT", "1");
    for (const Key& k : seq({{ctrlPgDn}, rep(down, 20), jump("2147483647"), {down, pgDn}}))
        s.press(k);
    ASSERT_EQ(s.run().kind, ProgramEnd::Kind::inputEnded) << s.screen();
    // Down at the end of the last page, then Down and PgDn on the last record: three bells.
    EXPECT_EQ(s.bells(), 3);
    EXPECT_EQ(s.state().recordCount, last);
    EXPECT_EQ(s.state().topRecord, last);
    EXPECT_EQ(s.state().cursorRow, 1);
    EXPECT_EQ(s.row(2)[0], 'P');  // "PAST EOF" fitted to one byte
}

// What this process has read so far through read(2) and its kin, from /proc/self/io, and the
// bytes of that report, which count once its own read is done. Nothing but the program reads
// while a scenario runs.
struct BytesRead {
    int64_t total = 0;    // up to, not including, the read of this report
    int64_t ownRead = 0;  // the report's own size, counted in the next report
};

BytesRead bytesRead() {
    std::ifstream io("/proc/self/io");
    const std::string report{std::istreambuf_iterator<char>(io), std::istreambuf_iterator<char>()};
    // The label is 7 characters long, and stoll stops at the end of the line behind the number.
    const std::size_t at = report.find("rchar: ");
    if (at == std::string::npos) ADD_FAILURE() << "no rchar in /proc/self/io";
    return {at == std::string::npos ? 0 : std::stoll(report.substr(at + 7)),
            int64_t(report.size())};
}

// A sparse file of `records` records of 2048 bytes with a text at the start of a few records.
// Empty, or why the machine cannot make it.
std::string writeSparseRecords(const Scenario& s, int32_t records,
                               const std::vector<std::pair<int32_t, std::string>>& marks) {
    const std::string why =
        support::makeSparseFile(s.path("HUGE.DAT"), std::uintmax_t(records) * 2048);
    if (!why.empty()) return why;
    // Opening for both in and out keeps the file as it is; out alone would truncate it and lose
    // the size just given to it.
    std::fstream out(s.path("HUGE.DAT"), std::ios::binary | std::ios::in | std::ios::out);
    for (const auto& [n, text] : marks) {
        // The cast comes before the multiplication because the offset outgrows 32 bits: record
        // 1572864 starts at byte 3221223424.
        out.seekp(std::streamoff(n - 1) * 2048);
        out.write(text.data(), std::streamsize(text.size()));
    }
    return {};
}

TEST(HugeFile, PageMovesAndJumpsReadOnlyThePagesTheyShow) {
    using namespace key;
    const std::string noProc = support::whyNoProcFile("/proc/self/io");
    if (!noProc.empty()) GTEST_SKIP() << noProc;
    constexpr int32_t target = 1500000;
    struct Case {
        const char* name;
        Keys keys;
        int pagesShown;      // the editor start's page included
        int32_t topFromEnd;  // 0: topRecord is the jump target
        int row;
        const char* shows;
    };
    const std::vector<Case> cases = {
        {"last page", {ctrlPgDn}, 2, 19, 20, "LAST"},
        {"jump far into the file", jump(std::to_string(target)), 2, 0, 1, "JUMPED"},
        {"jump, page down and up, first and last page",
         seq({jump(std::to_string(target)), {pgDn, pgUp, ctrlPgUp, ctrlPgDn}}), 6, 19, 20, "LAST"},
    };
    // 3 GiB and 6 GiB: what a move reads must not grow with the file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int64_t readBySize[2] = {};
        for (int i = 0; i < 2; ++i) {
            const int32_t records = (i + 1) * 1572864;
            SCOPED_TRACE(std::to_string(records) + " records of 2048 bytes");
            Scenario s;
            const std::string why =
                writeSparseRecords(s, records, {{target, "JUMPED"}, {records, "LAST"}});
            if (!why.empty()) GTEST_SKIP() << why;
            s.open("HUGE.DAT", "2048");
            for (const Key& k : c.keys) s.press(k);
            const BytesRead before = bytesRead();
            ASSERT_EQ(s.run().kind, ProgramEnd::Kind::inputEnded) << s.screen();
            readBySize[i] = bytesRead().total - before.total - before.ownRead;
            EXPECT_EQ(s.state().topRecord, c.topFromEnd == 0 ? target : records - c.topFromEnd);
            std::string shown = c.shows;
            shown.resize(80, '\0');
            EXPECT_EQ(s.row(c.row), shown);
            // Twenty records are 40 KiB; the read-ahead block never exceeds 1 MiB.
            EXPECT_LE(readBySize[i], c.pagesShown * int64_t{1024 * 1024});
        }
        EXPECT_EQ(readBySize[0], readBySize[1]);
    }
}

}  // namespace
}  // namespace recpad::test
