// The command loop: the control-key mapping, the dispatch order, ignored keys, the
// beyond-the-record rule and the way back to the record-length prompt.
#include "editor/command_loop.h"

#include <string>
#include <vector>

#include "base/keys.h"
#include "editor/commands.h"
#include "scenario.h"

namespace recpad::test {
namespace {

using support::Keys;

// Everything a key could have changed: screen, cursor, state, page, flags, bells.
std::string observable(Scenario& s) {
    const EditorState& st = s.state();
    std::string out = s.screen();
    // The screen alone would miss a change of scroll position, of a pending Ctrl-P or in the
    // number of bells, so these are added as text.
    out += "top " + std::to_string(st.topRecord) + " left " + std::to_string(st.leftColumn) +
           " insert " + std::to_string(st.insertMode) + " literal " +
           std::to_string(st.literalNext) + " bells " + std::to_string(s.bells()) + "\n";
    // Page rows are taken from the buffer because the window shows 80 columns and a record here
    // may have 100. The star marks a flagged row, so two runs with equal text but different flags
    // still differ.
    for (int r = 1; r <= 20; ++r)
        out += s.editor->page.row(r) + (s.editor->page.flag(r) ? "*" : "") + "\n";
    return out;
}

// Runs `keys` on 45 records of length 100 (so there are pages and a scrolled window).
std::string runKeys(const Keys& keys, const std::string& data = makeRecords(45, 100)) {
    Scenario s;
    s.writeFile("DATA.DAT", data);
    s.open("DATA.DAT", "100");
    for (const Key& k : keys) s.press(k);
    // Runs that ended early, before the keys were read, would compare equal.
    EXPECT_EQ(s.run().kind, ProgramEnd::Kind::inputEnded) << s.screen();
    return observable(s) + s.readFile("DATA.DAT");
}

// The command table's control keys that stand in for others: each is dispatched as that key.
TEST(ControlKeyMapping, ControlKeysBecomeTheKeysTheyStandFor) {
    const struct {
        char letter;
        Key becomes;
    } cases[] = {
        {'C', key::pgDn},     {'R', key::pgUp}, {'S', key::left}, {'D', key::right},
        {'A', key::shiftTab}, {'F', key::tab},  {'E', key::up},   {'X', key::down},
        {'G', key::del},      {'V', key::ins},
    };
    for (const auto& c : cases) {
        const Command* command = findCommand(key::ctrl(c.letter));
        ASSERT_NE(command, nullptr) << "Ctrl-" << c.letter;
        EXPECT_EQ(command->key, c.becomes) << "Ctrl-" << c.letter;
        EXPECT_EQ(findCommand(c.becomes), command) << "Ctrl-" << c.letter;
    }
    // Keys no row names as standing in for another stay themselves, bound or not.
    for (const Key& k : Keys{key::ctrl('J'), key::ctrl('P'), key::ctrl('K'), key::ctrl('Y'),
                             key::backspace, key::tab, key::esc, key::enter, key::ctrl('L'),
                             key::left, key::f1, Key::extended(3)}) {
        const Command* command = findCommand(k);
        if (command != nullptr) {
            EXPECT_EQ(command->key, k) << keyName(k);
        }
    }
}

TEST(CommandLoop, CtrlCInTheEditorMovesToTheNextPage) {
    Scenario s;
    s.writeFile("DATA.DAT", makeRecords(45, 10));
    s.open("DATA.DAT", "10").press(key::down, 3).press(key::ctrl('C'));
    EXPECT_EQ(s.run().kind, ProgramEnd::Kind::inputEnded);
    // The page moves by 20 records while the cursor keeps its row: three Downs put it on row 4, so
    // the current record becomes 21 + 4 - 1 = 24.
    EXPECT_EQ(s.state().topRecord, 21) << s.screen();
    EXPECT_EQ(s.console.cursorRow, 4);
    EXPECT_EQ(s.rowTrimmed(23), "Current record #:   24");
}

TEST(CommandLoop, EachControlKeyActsAsTheKeyItIsMappedTo) {
    const struct {
        const char* name;
        Keys before;
        Key control, mapped;
    } cases[] = {
        {"Ctrl-C", {}, key::ctrl('C'), key::pgDn},
        {"Ctrl-R", {key::pgDn}, key::ctrl('R'), key::pgUp},
        {"Ctrl-S", {key::right, key::right}, key::ctrl('S'), key::left},
        {"Ctrl-D", {}, key::ctrl('D'), key::right},
        {"Ctrl-A", {key::tab, key::tab, key::tab}, key::ctrl('A'), key::shiftTab},
        {"Ctrl-F", {}, key::ctrl('F'), key::tab},
        {"Ctrl-E", {key::down, key::down}, key::ctrl('E'), key::up},
        {"Ctrl-X", {}, key::ctrl('X'), key::down},
        {"Ctrl-G", {key::right}, key::ctrl('G'), key::del},
        {"Ctrl-V", {}, key::ctrl('V'), key::ins},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Keys withControl = c.before, withMapped = c.before;
        withControl.push_back(c.control);
        withMapped.push_back(c.mapped);
        const std::string unmoved = runKeys(c.before);
        const std::string mapped = runKeys(withMapped);
        EXPECT_NE(mapped, unmoved) << "the case must show the key's effect";
        EXPECT_EQ(runKeys(withControl), mapped);
    }
}

// Each entry: the keys, then what only that key's handler would have done.
TEST(CommandLoop, EachBoundKeyReachesItsHandler) {
    const std::string data = makeRecords(45, 100);
    const std::string r1 = record(data, 1, 100);
    const struct {
        const char* name;
        Keys keys;
        std::string pageRow1;
        int cursorRow, cursorColumn, top, left;
    } cases[] = {
        {"Home", {key::tab, key::home}, r1, 1, 1, 1, 1},
        {"End", {key::end}, r1, 1, 60, 1, 41},
        {"Left", {key::tab, key::left}, r1, 1, 7, 1, 1},
        {"Right", {key::right}, r1, 1, 2, 1, 1},
        {"Down", {key::down}, r1, 2, 1, 1, 1},
        {"Up", {key::down, key::down, key::up}, r1, 2, 1, 1, 1},
        {"PgUp", {key::pgDn, key::pgDn, key::pgUp}, record(data, 21, 100), 1, 1, 21, 1},
        {"PgDn", {key::pgDn}, record(data, 21, 100), 1, 1, 21, 1},
        {"Ctrl-PgDn", {key::ctrlPgDn}, record(data, 26, 100), 1, 1, 26, 1},
        {"Ctrl-PgUp", {key::pgDn, key::ctrlPgUp}, r1, 1, 1, 1, 1},
        {"Del", {key::del}, r1.substr(1), 1, 1, 1, 1},
        {"Shift-Tab", {key::tab, key::tab, key::shiftTab}, r1, 1, 8, 1, 1},
        {"Tab", {key::tab}, r1, 1, 8, 1, 1},
        {"Backspace",
         {key::right, key::right, key::backspace},
         std::string(r1).erase(1, 1),
         1,
         2,
         1,
         1},
        {"Ctrl-Y", {key::ctrl('Y')}, std::string(100, char(250)), 1, 1, 1, 1},
        {"Ctrl-P", {key::ctrl('P'), key::ctrl('L')}, "\f" + r1.substr(1), 1, 2, 1, 1},
        {"a typed key", {"x"}, "x" + r1.substr(1), 1, 2, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        s.writeFile("DATA.DAT", data);
        s.open("DATA.DAT", "100");
        for (const Key& k : c.keys) s.press(k);
        s.run();
        EXPECT_EQ(s.editor->page.row(1), c.pageRow1) << s.screen();
        EXPECT_EQ(s.console.cursorRow, c.cursorRow);
        EXPECT_EQ(s.console.cursorColumn, c.cursorColumn);
        EXPECT_EQ(s.state().topRecord, c.top);
        EXPECT_EQ(s.state().leftColumn, c.left);
    }
}

TEST(CommandLoop, MessageFieldKeysAndCtrlKReachTheirHandlers) {
    const struct {
        const char* name;
        Keys keys;
        int row;
        std::string text;
    } cases[] = {
        {"Ins", {key::ins}, 23, "Insert mode"},
        {"Esc", {key::esc}, 22, "ASCII 82  HEX 52"},
        {"Ctrl-J", {key::ctrl('J')}, 22, "Jump to record #:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        s.writeFile("DATA.DAT", makeRecords(5, 10));
        s.open("DATA.DAT", "10");
        for (const Key& k : c.keys) s.press(k);
        s.run();
        std::string field = s.row(c.row).substr(49);
        EXPECT_EQ(field.substr(0, c.text.size()), c.text) << s.screen();
    }
    Scenario s;
    s.writeFile("DATA.DAT", makeRecords(5, 10));
    s.open("DATA.DAT", "10").press(key::ctrl('K')).type("Q");
    EXPECT_EQ(s.run().kind, ProgramEnd::Kind::normal);
}

TEST(CommandLoop, KeysWithoutABindingChangeNothing) {
    // Ctrl-L and Ctrl-Q are the find's (find_test.cpp), Ctrl-U the undo's (undo_test.cpp).
    const Keys unbound = {key::enter,     key::ctrl('N'), key::ctrl('O'), key::ctrl('T'),
                          key::ctrl('W'), key::ctrl('Z'), "\x1c",         "\x1d",
                          "\x1e",         "\x1f",         Key::byte(0),   key::f1,
                          key::ctrlLeft,  key::ctrlRight, key::ctrlEnd,   key::f12};
    const Keys before = {key::right, key::right, key::down};
    Keys withUnbound = before;
    withUnbound.insert(withUnbound.end(), unbound.begin(), unbound.end());
    EXPECT_EQ(runKeys(withUnbound), runKeys(before));
}

TEST(CommandLoop, ControlKeysKeepTheirMeaningAfterCtrlPAndTheNextUnboundOneIsTyped) {
    const std::string data = makeRecords(5, 10);
    Scenario s;
    s.writeFile("DATA.DAT", data);
    // The cursor goes to column 3 and Ctrl-P arms the literal. Ctrl-S still means Left, so it
    // moves to column 2 and leaves the literal armed for the Ctrl-L that follows.
    s.open("DATA.DAT", "10").press(key::right, 2).press(key::ctrl('P')).press(key::ctrl('S'));
    s.press(key::ctrl('L'));
    s.run();
    std::string expected = record(data, 1, 10);
    // Ctrl-L is byte 12, the form feed. It overwrites index 1, where Ctrl-S had moved the cursor,
    // and typing it brings the cursor back to column 3.
    expected[1] = '\f';
    EXPECT_EQ(s.editor->page.row(1), expected);
    EXPECT_EQ(static_cast<unsigned char>(s.row(1)[1]), 23);  // shown as its display code
    // The literal is used up by the one key it applied to.
    EXPECT_EQ(s.state().literalNext, 0);
    EXPECT_EQ(s.console.cursorColumn, 3);
}

// Past the record's last column the loop reads no key: it carries the cursor on at once.
TEST(CommandLoop, ACursorBeyondTheRecordMovesOnWithoutReadingAKey) {
    const std::string data = makeRecords(5, 10);
    const struct {
        const char* name;
        Keys keys;
        int editedRow;
        std::string editedText;
        int cursorRow, cursorColumn, bells;
    } cases[] = {
        {"typed into the last column",
         {key::end, "X", "Y"},
         1,
         record(data, 1, 10).substr(0, 9) + "X",
         2,
         2,
         0},
        {"the next key lands on the next record",
         {key::end, "X", "Y"},
         2,
         "Y" + record(data, 2, 10).substr(1),
         2,
         2,
         0},
        {"typed into the last column of the last record",
         {key::down, key::down, key::down, key::down, key::end, "X"},
         5,
         record(data, 5, 10).substr(0, 9) + "X",
         5,
         1,
         1},
        {"End on a row longer than the record",
         {key::ins, "a", "b", key::end},
         1,
         "ab" + record(data, 1, 10),
         2,
         1,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        s.writeFile("DATA.DAT", data);
        s.open("DATA.DAT", "10");
        for (const Key& k : c.keys) s.press(k);
        s.run();
        EXPECT_EQ(s.editor->page.row(c.editedRow), c.editedText) << s.screen();
        EXPECT_EQ(s.console.cursorRow, c.cursorRow);
        EXPECT_EQ(s.console.cursorColumn, c.cursorColumn);
        EXPECT_EQ(s.bells(), c.bells);
        EXPECT_EQ(s.state().leftColumn, 1);
        EXPECT_EQ(s.row(25).substr(68),
                  padded("COL " + std::to_string(c.cursorColumn)).substr(0, 12));
    }
}

TEST(CommandLoop, CtrlBDropsThePageAndAsksForTheRecordLengthOnRowOne) {
    const std::string data = makeRecords(5, 10);
    Scenario s;
    s.writeFile("DATA.DAT", data);
    // XYZ stays in the page buffer and must not reach the file. Ins is pressed to show that the
    // insert mode outlives the return to the prompt.
    s.open("DATA.DAT", "10").type("XYZ").press(key::ins).press(key::ctrl('B'));
    // The keys run out while the prompt waits for an answer, so the state checked below is the one
    // between two editing sessions.
    EXPECT_EQ(s.run().kind, ProgramEnd::Kind::inputEnded);
    EXPECT_EQ(s.readFile("DATA.DAT"), data);
    EXPECT_EQ(s.rowTrimmed(1), "Record length (1-2048, or C to compute):") << s.screen();
    for (int r = 2; r <= 25; ++r) EXPECT_EQ(s.rowTrimmed(r), "") << s.screen();
    EXPECT_EQ(s.console.cursorRow, 1);
    EXPECT_EQ(s.state().recordLength, 50);  // the file's length, for the candidate list
    EXPECT_EQ(s.state().recordLengthText, "");
    EXPECT_FALSE(s.editor->dataFile.isOpen());
    // The request to leave has to be cleared again, or it would still stand when the next editing
    // loop begins.
    EXPECT_FALSE(s.editor->leavingLoop);
    EXPECT_EQ(s.state().insertMode, 1);
}

TEST(CommandLoop, AfterCtrlBTheEditorStartsAgainOnTheFirstRecordWithTheFileContents) {
    const std::string data = makeRecords(45, 100);
    Scenario s;
    s.writeFile("DATA.DAT", data);
    // The first page is left by PgDn, and XYZ is then typed on the second page, scrolled to the
    // right. The restart therefore has a top record, a left column and a cursor to reset, as well
    // as edits to drop.
    s.open("DATA.DAT", "100").press(key::pgDn).press(key::ins).press(key::end).type("XYZ");
    s.press(key::ctrl('B')).line("100");
    s.run();
    EXPECT_EQ(s.readFile("DATA.DAT"), data);
    EXPECT_EQ(s.state().topRecord, 1) << s.screen();
    EXPECT_EQ(s.state().leftColumn, 1);
    EXPECT_EQ(s.console.cursorRow, 1);
    EXPECT_EQ(s.console.cursorColumn, 1);
    EXPECT_EQ(s.row(1), record(data, 1, 100).substr(0, 80));
    // The line below the 20 record rows is drawn anew, since Ctrl-B had blanked the whole screen.
    EXPECT_EQ(s.row(21), std::string(80, char(205)));
    // Insert mode is still on although its indicator is missing, so the state has to be checked
    // apart from the screen.
    EXPECT_EQ(s.state().insertMode, 1);
    EXPECT_EQ(s.row(23).substr(49, 13), std::string(13, ' '));  // no mode indicator yet
    // A flag left over from the dropped page would mark a row of the freshly read page as changed.
    for (int r = 1; r <= 20; ++r) EXPECT_FALSE(s.editor->page.flag(r)) << r;
}

// The transfer narrows the region to rows 22-24 and widens it again before editing goes on, so
// Ctrl-B then clears all 25 rows as after any other turn.
TEST(CommandLoop, CtrlBAfterATransferAsksForTheLengthOnRow1OfABlankScreen) {
    const std::string data = makeRecords(25, 10);
    Scenario s;
    s.writeFile("DATA.DAT", data);
    // The x typed after the transfer shows that editing goes on. It comes too late for OUT.DAT and
    // is dropped by Ctrl-B, so OUT.DAT must equal the original data.
    s.open("DATA.DAT", "10").press(key::ctrl('K')).type("T").line("OUT.DAT").type("x");
    s.press(key::ctrl('B'));
    EXPECT_EQ(s.run().kind, ProgramEnd::Kind::inputEnded);
    EXPECT_EQ(s.readFile("OUT.DAT"), data);
    EXPECT_EQ(s.rowTrimmed(1), "Record length (1-2048, or C to compute):") << s.screen();
    for (int r = 2; r <= 25; ++r) EXPECT_EQ(s.rowTrimmed(r), "") << s.screen();
    // A row of blanks in another background colour would pass the text check above, so the colour
    // of row 25 is checked cell by cell.
    for (int c = 1; c <= 80; ++c) EXPECT_EQ(s.console.cell(25, c).background, 0) << c;
    EXPECT_EQ(s.console.regionTop, 1);
    // Row 25 lies outside the region, which ends at row 24 again once the prompt is shown.
    EXPECT_EQ(s.console.regionBottom, 24);
    // The length is again that of the whole file, 25 * 10 = 250 bytes.
    EXPECT_EQ(s.state().recordLength, 250);
    EXPECT_FALSE(s.editor->dataFile.isOpen());
}

// Ctrl-B is mapped before any dispatch, so a Ctrl-P before it stays armed for the next editor.
TEST(CommandLoop, CtrlBKeepsCtrlPArmedForTheNextControlKey) {
    const std::string data = makeRecords(5, 10);
    Scenario s;
    s.writeFile("DATA.DAT", data);
    s.open("DATA.DAT", "10").press(key::ctrl('P')).press(key::ctrl('B'));
    // The answer to the prompt is typed while Ctrl-P is still armed and must not use it up; it is
    // the Ctrl-L in the new session that is taken literally.
    s.line("10").press(key::ctrl('L'));
    s.run();
    std::string expected = record(data, 1, 10);
    expected[0] = '\f';
    EXPECT_EQ(s.editor->page.row(1), expected) << s.screen();
    // The byte stored is 12, while the screen cell holds 23, its display code.
    EXPECT_EQ(static_cast<unsigned char>(s.row(1)[0]), 23);
    EXPECT_EQ(s.state().literalNext, 0);
    EXPECT_EQ(s.console.cursorColumn, 2);
    // The form feed is in the page buffer alone, as nothing after it writes the page.
    EXPECT_EQ(s.readFile("DATA.DAT"), data);
}

TEST(CommandLoop, CtrlBWithAnotherLengthShowsTheSameFileWithThatLength) {
    const std::string data = makeRecords(6, 10);
    Scenario s;
    s.writeFile("DATA.DAT", data);
    // The 60 bytes of the file are six records of 10 or three of 20, so the new length divides the
    // file without a rest.
    s.open("DATA.DAT", "10").press(key::ctrl('B')).line("20");
    s.run();
    EXPECT_EQ(s.state().recordLength, 20) << s.screen();
    EXPECT_EQ(s.state().recordCount, 3);
    // Row 1 now shows the first two old records joined together.
    EXPECT_EQ(s.row(1), padded(data.substr(0, 20)));
    // With three records, row 4 is the first one past the end of the file.
    EXPECT_EQ(s.row(4), padded("PAST EOF"));
    EXPECT_EQ(s.row(24), padded("Total records in file:  3   Record length= 20"));
}

}  // namespace
}  // namespace recpad::test
