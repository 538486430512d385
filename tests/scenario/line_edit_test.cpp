// Typing, deleting, literal entry, marking deleted, the mode switch and the code display, run
// through the real program on records made by makeRecords.
#include <memory>
#include <string>
#include <vector>

#include "scenario.h"
#include "tests/support/display_codes.h"
#include "tests/support/keys.h"

namespace recpad::test {
namespace {

// Drives the editor key by key and checks the row text in the page buffer, the changed flag, the
// cursor, the bell and the screen, then the file where a key writes it. Edits stay in the buffer
// until the page is left or saved, so many tests look at the file twice in effect: unchanged after
// typing, changed after Ctrl-K D or a page move. The two ways of writing differ. Ctrl-K D cuts or
// pads a row to the record length, while a page move refuses a row that is too long. The marker
// here is 10 bytes because it replaces a whole record of length 10.
const std::string marker10(10, char(250));

// What a screen row shows of a row text from record column 1: 80 cells, the bytes the console
// would act on replaced by their display codes.
std::string shown(std::string text) {
    // Resizing does both jobs: a short text is padded with blanks and one longer than 80 is cut.
    // It comes before the conversion, so the padding passes through it as well.
    text.resize(80, ' ');
    for (char& c : text) c = char(support::displayCode(static_cast<unsigned char>(c)));
    return text;
}

using support::Keys;
using support::rep;
using support::seq;

struct RowEditCase {
    const char* name;
    Keys keys;         // from row 1, column 1 of records of length 10
    std::string row;   // row 1 afterwards
    int cursorColumn;  // on row 1
    bool flagged;
    int bells;
    // 1 when Ctrl-P is still armed after the last key, 0 when a typed byte has used it up.
    int literalNext;
};

TEST(LineEdit, EditsOfOneRowChangeItsTextFlagAndScreenRow) {
    const std::string data = makeRecords(5, 10);
    const std::string r1 = record(data, 1, 10);
    const Key ins = key::ins, del = key::del, right = key::right, bs = key::backspace;
    const Key ctrlP = key::ctrl('P');
    auto with = [&](std::size_t at, const std::string& bytes) {
        std::string t = r1;
        return t.replace(at, bytes.size(), bytes);
    };
    auto without = [&](std::size_t at) { return std::string(r1).erase(at, 1); };
    const Keys shorten = rep(del, 3);  // row of 7 bytes: r1 from column 4
    const std::string short7 = r1.substr(3);

    const RowEditCase cases[] = {
        {"overtype replaces the byte under the cursor", seq({rep(right, 2), {"X"}}), with(2, "X"),
         4, true, 0, 0},
        {"overtype of the same byte still flags the row", {"R"}, r1, 2, true, 0, 0},
        {"insert puts the key before the byte under the cursor", seq({{ins}, rep(right, 2), {"X"}}),
         std::string(r1).insert(2, "X"), 4, true, 0, 0},
        {"insert beyond a shortened row appends at the row's end",
         seq({shorten, {ins}, rep(right, 8), {"X"}}), short7 + "X", 10, true, 0, 0},
        {"overtype beyond a shortened row pads with blanks up to the cursor",
         seq({shorten, rep(right, 8), {"X"}}), short7 + " X", 10, true, 0, 0},
        {"a byte from 128 up types like a printable key", {"\xE9"}, with(0, "\xE9"), 2, true, 0, 0},
        {"Ctrl-P, a printable key, then Ctrl-Y types the byte 25",
         {ctrlP, "A", key::ctrl('Y')},
         with(0, "A\x19"),
         3,
         true,
         0,
         0},
        {"Ctrl-P then Ctrl-F types the byte 9",
         {ctrlP, key::ctrl('F')},
         with(0, "\t"),
         2,
         true,
         0,
         0},
        {"Ctrl-P twice types the byte 16", {ctrlP, ctrlP}, with(0, "\x10"), 2, true, 0, 0},
        {"Ctrl-P then F1 inserts both bytes of the key in insert mode",
         {ins, ctrlP, key::f1},
         std::string("\0\x3b", 2) + r1,
         2,
         true,
         0,
         0},
        {"Ctrl-P then F1 overtypes with the byte 0",
         {ctrlP, key::f1},
         with(0, std::string(1, '\0')),
         2,
         true,
         0,
         0},
        {"Ctrl-P then Ctrl-S moves left and stays armed",
         seq({rep(right, 2), {ctrlP, key::ctrl('S')}}), r1, 2, false, 0, 1},
        {"Del removes the byte under the cursor", seq({rep(right, 2), {del}}), without(2), 3, true,
         0, 0},
        {"Del beyond the row's end keeps the text", seq({shorten, rep(right, 8), {del}}), short7, 9,
         true, 0, 0},
        {"Backspace removes the byte left of the cursor", seq({rep(right, 4), {bs}}), without(3), 4,
         true, 0, 0},
        {"Backspace at record column 1 only rings the bell", {bs}, r1, 1, false, 1, 0},
        {"Backspace just behind a shortened row removes its last byte",
         seq({shorten, rep(right, 7), {bs}}), short7.substr(0, 6), 7, true, 0, 0},
        {"Backspace two columns behind a shortened row keeps the text",
         seq({shorten, rep(right, 8), {bs}}), short7, 8, true, 0, 0},
        {"Ctrl-Y on a lengthened row leaves exactly the marker",
         {ins, "A", "B", key::ctrl('Y')},
         marker10,
         3,
         true,
         0,
         0},
        {"Ctrl-Y on a shortened row leaves exactly the marker", seq({shorten, {key::ctrl('Y')}}),
         marker10, 1, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        s.writeFile("DATA.DAT", data);
        s.open("DATA.DAT", "10");
        for (const auto& k : c.keys) s.press(k);
        s.run();
        EXPECT_EQ(s.editor->page.row(1), c.row);
        EXPECT_EQ(s.row(1), shown(c.row)) << s.screen();
        EXPECT_EQ(s.console.cursorRow, 1);
        EXPECT_EQ(s.console.cursorColumn, c.cursorColumn);
        EXPECT_EQ(s.editor->page.flag(1), c.flagged);
        EXPECT_EQ(s.bells(), c.bells);
        EXPECT_EQ(s.state().literalNext, c.literalNext);
        EXPECT_EQ(s.editor->page.row(2), record(data, 2, 10));
        EXPECT_EQ(s.readFile("DATA.DAT"), data) << "edits stay in the page buffer";

        // Ctrl-K D then writes the row fitted: cut, or padded with blanks. An armed Ctrl-P
        // would type Ctrl-K instead, and no row is flagged there anyway.
        if (c.literalNext == 1) continue;
        Scenario saved;
        saved.writeFile("DATA.DAT", data);
        saved.open("DATA.DAT", "10");
        for (const auto& k : c.keys) saved.press(k);
        saved.press(key::ctrl('K')).type("D");
        EXPECT_EQ(saved.run().kind, ProgramEnd::Kind::normal);
        std::string fitted = c.row.substr(0, 10);
        fitted.resize(10, ' ');
        EXPECT_EQ(saved.readFile("DATA.DAT"), fitted + data.substr(10));
    }
}

TEST(LineEdit, OvertypeOnTheLastColumnCarriesTheCursorToTheNextRecord) {
    const std::string data = makeRecords(5, 10);
    Scenario s;
    s.writeFile("DATA.DAT", data);
    s.open("DATA.DAT", "10").press(key::end).type("X");
    s.press(key::ctrl('K')).type("D");
    EXPECT_EQ(s.run().kind, ProgramEnd::Kind::normal);
    EXPECT_EQ(s.editor->page.row(1), record(data, 1, 10).substr(0, 9) + "X");
    EXPECT_TRUE(s.editor->page.flag(1));
    EXPECT_FALSE(s.editor->page.flag(2));
    EXPECT_EQ(s.state().cursorRow, 2);
    EXPECT_EQ(s.state().cursorColumn, 1);
    EXPECT_EQ(s.state().leftColumn, 1);
    EXPECT_EQ(s.bells(), 0);
    std::string saved = data;
    // Index 9 is column 10 of record 1. The byte belongs to the row the cursor has just left, not
    // to the one it arrived on.
    saved[9] = 'X';
    EXPECT_EQ(s.readFile("DATA.DAT"), saved);
}

TEST(LineEdit, OvertypeOnTheLastColumnOfTheLastRecordRingsAndStaysOnTheRow) {
    std::string data = makeRecords(5, 10);
    Scenario s;
    s.writeFile("DATA.DAT", data);
    s.open("DATA.DAT", "10").press(key::down, 4).press(key::end).type("X");
    s.press(key::ctrl('K')).type("D");
    EXPECT_EQ(s.run().kind, ProgramEnd::Kind::normal);
    // The bell is for the carry that has no next record. The X itself was accepted, as the saved
    // file shows.
    EXPECT_EQ(s.bells(), 1);
    EXPECT_EQ(s.state().cursorRow, 5);
    EXPECT_EQ(s.state().cursorColumn, 1);
    // Record 5 starts at offset 40, so its last column is index 49.
    data[49] = 'X';
    EXPECT_EQ(s.readFile("DATA.DAT"), data);
}

TEST(LineEdit, InsertOnTheLastColumnIsRefusedAtThePageMoveUntilAByteIsDeleted) {
    std::string data = makeRecords(45, 10);
    const std::string r1 = record(data, 1, 10);
    Scenario s;
    s.writeFile("DATA.DAT", data);
    s.open("DATA.DAT", "10").press(key::ins).press(key::end).type("X");
    s.press(key::pgDn);  // refused: row 1 has 11 bytes
    s.run();
    EXPECT_TRUE(s.editor->page.flag(1));
    // The X goes in before the tenth byte, so the old last byte becomes the eleventh.
    EXPECT_EQ(s.editor->page.row(1), r1.substr(0, 9) + "X" + r1.substr(9));
    EXPECT_EQ(s.state().topRecord, 1);
    EXPECT_EQ(s.bells(), 1);
    // The message field begins at screen column 50, which is offset 49 in the row text.
    EXPECT_EQ(s.row(22).substr(49, 11), "LENGTH= 11 ");
    EXPECT_EQ(s.readFile("DATA.DAT"), data);

    Scenario carried;  // the cursor goes on to the next record as in overtype
    carried.writeFile("DATA.DAT", data);
    carried.open("DATA.DAT", "10").press(key::ins).press(key::end).type("X");
    carried.run();
    EXPECT_EQ(carried.state().cursorRow, 2);
    EXPECT_EQ(carried.state().cursorColumn, 1);
    EXPECT_EQ(carried.bells(), 0);

    Scenario t;
    t.writeFile("DATA.DAT", data);
    t.open("DATA.DAT", "10").press(key::ins).press(key::end).type("X");
    // The refused page move puts the cursor at column 1 of the row at fault, so Del takes the
    // first byte there and brings the row back to 10 bytes. The second PgDn then goes through.
    t.press(key::pgDn).press(key::del).press(key::pgDn);  // Del at column 1 of row 1
    t.run();
    EXPECT_EQ(t.state().topRecord, 21);
    // Eight bytes from column 2 on, the X, and the old last byte: 8 + 1 + 1 = 10.
    std::string fixed = r1.substr(1, 8) + "X" + r1.substr(9);
    EXPECT_EQ(t.readFile("DATA.DAT"), data.replace(0, 10, fixed));
}

TEST(LineEdit, CtrlYMakesAWrongLengthRowLeaveThePageAsTheMarker) {
    std::string data = makeRecords(45, 10);
    Scenario s;
    s.writeFile("DATA.DAT", data);
    // The inserted AB makes row 1 12 bytes long, which would block PgDn. Ctrl-Y replaces the whole
    // text by a marker of exactly the record length, so the page can be left without a bell.
    s.open("DATA.DAT", "10").press(key::ins).type("AB").press(key::ctrl('Y')).press(key::pgDn);
    s.run();
    EXPECT_EQ(s.bells(), 0);
    EXPECT_EQ(s.state().topRecord, 21);
    EXPECT_EQ(s.readFile("DATA.DAT"), data.replace(0, 10, marker10));
}

TEST(LineEdit, TypingAtScreenColumn80ScrollsTheWindowRight) {
    const struct {
        const char* name;
        int length;
        bool insert;
    } cases[] = {{"insert, length 100", 100, true}, {"overtype, length 200", 200, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string data = makeRecords(3, c.length);
        // Seventy-nine Rights reach column 80, index 79 in the text. Inserting there lengthens the
        // row to 101 bytes, overtyping keeps it at 200.
        std::string expected = record(data, 1, c.length);
        if (c.insert)
            expected.insert(79, "X");
        else
            expected[79] = 'X';
        Scenario s;
        s.writeFile("DATA.DAT", data);
        s.open("DATA.DAT", std::to_string(c.length));
        if (c.insert) s.press(key::ins);
        s.press(key::right, 79).type("X");
        s.run();
        EXPECT_EQ(s.editor->page.row(1), expected);
        // The cursor moves on to record column 81, which is off the screen at origin 1. With the
        // origin at 41 it appears at screen column 41, as 41 + 41 - 1 = 81.
        EXPECT_EQ(s.state().leftColumn, 41);
        EXPECT_EQ(s.console.cursorRow, 1);
        EXPECT_EQ(s.console.cursorColumn, 41);
        EXPECT_EQ(s.state().recordColumn, 81);
        EXPECT_EQ(s.row(1), shown(expected.substr(40))) << s.screen();
    }
}

TEST(LineEdit, BackspaceAtScreenColumn1RemovesTheByteLeftOfTheWindow) {
    const std::string data = makeRecords(3, 100);
    Scenario s;
    s.writeFile("DATA.DAT", data);
    // Right at column 80 scrolls to record column 81; forty Lefts reach screen column 1.
    s.open("DATA.DAT", "100").press(key::right, 80).press(key::left, 40).press(key::backspace);
    s.run();
    // The cursor was on record column 41, so the byte removed is column 40, index 39. That column
    // lies left of the window, which therefore has to scroll back to 1 to show the cursor.
    EXPECT_EQ(s.editor->page.row(1), record(data, 1, 100).erase(39, 1));
    EXPECT_EQ(s.state().leftColumn, 1);
    EXPECT_EQ(s.console.cursorColumn, 40);
    EXPECT_EQ(s.bells(), 0);
    EXPECT_EQ(s.row(1), shown(s.editor->page.row(1)));
}

TEST(LineEdit, InsShowsTheModeItSwitchedTo) {
    // Both texts are 13 characters wide. The two blanks after "Insert mode" are needed to cover
    // the end of "Overtype mode" when the mode switches back.
    const struct {
        int presses;
        const char* indicator;
        int insertMode;
    } cases[] = {{1, "Insert mode  ", 1}, {2, "Overtype mode", 0}, {3, "Insert mode  ", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.presses);
        Scenario s;
        s.writeFile("DATA.DAT", makeRecords(5, 10));
        s.open("DATA.DAT", "10").press(key::right, 2).press(key::ins, c.presses);
        s.run();
        EXPECT_EQ(s.row(23).substr(49, 13), c.indicator);
        // The rest of the row, columns 63 to 80, must be blank.
        EXPECT_EQ(s.row(23).substr(62), std::string(18, ' '));
        EXPECT_EQ(s.state().insertMode, c.insertMode);
        EXPECT_EQ(s.console.cursorRow, 1);
        EXPECT_EQ(s.console.cursorColumn, 3);
        EXPECT_FALSE(s.editor->page.flag(1));
    }
}

TEST(LineEdit, EscShowsTheCodeUnderTheCursorInDecimalAndHex) {
    const std::string r1 = std::string(" A\0\xFF\x1F", 5) + "xyz12";
    const struct {
        const char* name;
        Keys keys;
        const char* field;  // row 22 from column 50, 20 columns
        int cursorColumn;
    } cases[] = {
        {"a blank", {}, "ASCII 32  HEX 20    ", 1},
        {"A", {key::right}, "ASCII 65  HEX 41    ", 2},
        {"the byte 0", rep(key::right, 2), "ASCII 0  HEX 0      ", 3},
        {"the byte 255", rep(key::right, 3), "ASCII 255  HEX FF   ", 4},
        {"a shorter display covers a longer one",
         seq({rep(key::right, 3), {key::esc, key::left, key::left}}), "ASCII 65  HEX 41    ", 2},
        {"a control byte", rep(key::right, 4), "ASCII 31  HEX 1F    ", 5},
        // Beyond a shortened row's end the window shows a blank and a write would put one there.
        {"beyond a shortened row's end", seq({rep(key::del, 6), rep(key::right, 5)}),
         "ASCII 32  HEX 20    ", 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        s.writeFile("DATA.DAT", r1 + makeRecords(2, 10));
        s.open("DATA.DAT", "10");
        for (const auto& k : c.keys) s.press(k);
        s.press(key::esc);
        s.run();
        EXPECT_EQ(s.row(22).substr(49, 20), c.field) << s.screen();
        EXPECT_EQ(s.console.cursorRow, 1);
        EXPECT_EQ(s.console.cursorColumn, c.cursorColumn);
    }
}

TEST(LineEdit, AfterCtrlPEveryControlByteWithoutAMappingIsTyped) {
    const std::string data = makeRecords(45, 10);
    struct Case {
        Key key;
        char typed;
    };
    std::vector<Case> cases = {{key::ctrl('F'), '\t'}};  // Ctrl-F is mapped onto Tab first
    for (int b : {8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 20, 21, 23, 25, 26, 27, 28, 29, 30, 31})
        cases.push_back({Key::byte(static_cast<unsigned char>(b)), char(b)});
    for (const Case& c : cases) {
        SCOPED_TRACE("byte " + std::to_string(c.key.code));
        Scenario s;
        s.writeFile("DATA.DAT", data);
        s.open("DATA.DAT", "10").press(key::ctrl('P')).press(c.key);
        EXPECT_EQ(s.run().kind, ProgramEnd::Kind::inputEnded) << s.screen();
        EXPECT_EQ(s.editor->page.row(1), c.typed + record(data, 1, 10).substr(1));
        EXPECT_EQ(s.state().literalNext, 0);
        EXPECT_TRUE(s.editor->page.flag(1));
        EXPECT_EQ(s.state().topRecord, 1);
        EXPECT_EQ(s.console.cursorRow, 1);
        EXPECT_EQ(s.console.cursorColumn, 2);
        EXPECT_EQ(s.bells(), 0);
    }
}

// A key that keeps its meaning after Ctrl-P does exactly what it does without it, and leaves
// Ctrl-P armed for the next control key.
TEST(LineEdit, AfterCtrlPMappedAndBoundKeysKeepTheirMeaningAndStayArmed) {
    using namespace key;
    const std::string data = makeRecords(45, 100);
    const Keys keys = {
        ctrl('A'), ctrl('C'), ctrl('D'), ctrl('E'), ctrl('G'), ctrl('R'), ctrl('S'), ctrl('V'),
        ctrl('X'), home,      end,       left,      right,     up,        down,      pgUp,
        pgDn,      ctrlPgUp,  ctrlPgDn,  ins,       del,       shiftTab,
    };
    auto run = [&](const Keys& script) {
        auto s = std::make_unique<Scenario>();
        s->writeFile("DATA.DAT", data);
        s->open("DATA.DAT", "100").press(pgDn).press(down, 2).press(right, 20);
        for (const auto& k : script) s->press(k);
        EXPECT_EQ(s->run().kind, ProgramEnd::Kind::inputEnded) << s->screen();
        return s;
    };
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE("key " + std::to_string(i + 1) + " of the list");
        auto plain = run({keys[i]});
        auto armed = run({ctrl('P'), keys[i]});
        EXPECT_EQ(armed->state().literalNext, 1);
        EXPECT_EQ(plain->state().literalNext, 0);
        EXPECT_EQ(armed->screen(), plain->screen());
        EXPECT_EQ(armed->state().topRecord, plain->state().topRecord);
        EXPECT_EQ(armed->state().leftColumn, plain->state().leftColumn);
        EXPECT_EQ(armed->state().insertMode, plain->state().insertMode);
        for (int r = 1; r <= 20; ++r)
            EXPECT_EQ(armed->editor->page.row(r), plain->editor->page.row(r));
    }
}

}  // namespace
}  // namespace recpad::test
