// A layout names the fields of a record: the status area shows the field under the cursor and
// Ctrl-Q N / Ctrl-Q P move from field to field, the window stepping sideways as needed.
#include <string>
#include <vector>

#include "records/layout.h"
#include "scenario.h"
#include "text/code_pages.h"
#include "text/glyphs.h"

namespace recpad::test {
namespace {

const std::string ctrlQ = key::ctrl('Q');

Layout accounts() {
    return readLayout(
               "column,start,length\nID,1,6\nACCOUNT,7,10\nA VERY LONG FIELD NAME INDEED,50,40\n")
        .layout;
}

struct Seen {
    int32_t recordColumn;
    int32_t leftColumn;
    std::string field;  // row 24 from column 59
};

// Runs the keys on a file of records of 100 bytes, noting at each turn where the cursor is
// and what the status area says.
std::vector<Seen> walk(const std::vector<std::string>& keys) {
    Scenario s;
    s.writeFile("d.dat", makeRecords(3, 100));
    s.editor->layout = accounts();
    s.open("d.dat", "100");
    for (const std::string& k : keys) s.press(k);
    std::vector<Seen> seen;
    s.console.beforePoll = [&] {
        // Once a turn: not where Ctrl-Q's second key is read.
        const auto& pending = s.console.pendingKeys;
        bool turn = pending.empty() || pending.front() == ctrlQ || pending.front() == key::right;
        if (s.state().recordLength != 100 || !turn) return;
        int32_t column = s.state().leftColumn + s.console.cursorColumn - 1;
        seen.push_back(
            {column, s.state().leftColumn, s.row(fieldRow).substr(fieldColumn - 1, fieldWidth)});
    };
    s.run();
    return seen;
}

TEST(Fields, CtrlQNAndPMoveByFieldsAndTheStatusAreaNamesTheField) {
    const std::string next = ctrlQ + "N", prev = ctrlQ + "p";
    std::vector<Seen> seen = walk({ctrlQ, "n", ctrlQ, key::ctrl('N'), ctrlQ, "N", ctrlQ, "P", ctrlQ,
                                   key::ctrl('P'), ctrlQ, "p", ctrlQ, "p", key::right});
    const Seen expected[] = {
        {1, 1, padded("ID 1-6", 22)},
        {7, 1, padded("ACCOUNT 7-16", 22)},
        {50, 1, padded("A VERY LONG FIEL 50-89", 22)},  // cut; the range stays whole
        {50, 1, padded("A VERY LONG FIEL 50-89", 22)},  // no field further on: the bell
        {7, 1, padded("ACCOUNT 7-16", 22)},
        {1, 1, padded("ID 1-6", 22)},
        {1, 1, padded("ID 1-6", 22)},  // none before the first: the bell
        {1, 1, padded("ID 1-6", 22)},
        {2, 1, padded("ID 1-6", 22)},
    };
    ASSERT_EQ(seen.size(), std::size(expected));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].recordColumn, expected[i].recordColumn) << "turn " << i;
        EXPECT_EQ(seen[i].leftColumn, expected[i].leftColumn) << "turn " << i;
        EXPECT_EQ(seen[i].field, expected[i].field) << "turn " << i;
    }
}

TEST(Fields, TheFieldFollowsTheCursorAcrossBoundariesGapsAndSidewaysSteps) {
    // Right along the record: the field changes at column 7 and 17, the gap 17-49 is blank,
    // and the window steps sideways at column 81 while the field name stays.
    std::vector<std::string> keys(std::size_t(85), key::right);
    std::vector<Seen> seen = walk(keys);
    ASSERT_EQ(seen.size(), 86U);
    auto at = [&](int32_t column) { return seen[std::size_t(column - 1)]; };
    EXPECT_EQ(at(6).field, padded("ID 1-6", 22));
    EXPECT_EQ(at(7).field, padded("ACCOUNT 7-16", 22));
    EXPECT_EQ(at(16).field, padded("ACCOUNT 7-16", 22));
    EXPECT_EQ(at(17).field, std::string(22, ' '));
    EXPECT_EQ(at(49).field, std::string(22, ' '));
    EXPECT_EQ(at(50).field, padded("A VERY LONG FIEL 50-89", 22));
    EXPECT_EQ(at(80).leftColumn, 1);
    EXPECT_EQ(at(81).leftColumn, 41);
    EXPECT_EQ(at(81).field, padded("A VERY LONG FIEL 50-89", 22));
    EXPECT_EQ(at(86).field, padded("A VERY LONG FIEL 50-89", 22));
}

TEST(Fields, MovingToAFieldOutsideTheWindowStepsItAndBackAgain) {
    Scenario s;
    s.writeFile("d.dat", makeRecords(3, 300));
    s.editor->layout = readLayout("column,start,length\nA,0,10\nB,200,50\n").layout;
    s.open("d.dat", "300").press(ctrlQ).type("N");
    s.run();
    EXPECT_EQ(s.state().leftColumn, 161);
    EXPECT_EQ(s.console.cursorColumn, 41);
    EXPECT_EQ(s.row(1).substr(0, 80), record(makeRecords(3, 300), 1, 300).substr(160, 80));
    EXPECT_EQ(s.row(fieldRow).substr(fieldColumn - 1, 8), "B 201-25");

    Scenario t;
    t.writeFile("d.dat", makeRecords(3, 300));
    t.editor->layout = readLayout("column,start,length\nA,0,10\nB,200,50\n").layout;
    t.open("d.dat", "300").press(ctrlQ).type("N").press(ctrlQ).type("P");
    t.run();
    EXPECT_EQ(t.state().leftColumn, 1);
    EXPECT_EQ(t.console.cursorColumn, 1);
}

TEST(Fields, TabAndShiftTabKeepTheirStopsAndWithoutALayoutNothingShows) {
    Scenario s;
    s.writeFile("d.dat", makeRecords(3, 100));
    s.editor->layout = accounts();
    s.open("d.dat", "100").press(key::tab).press(key::tab).press(key::shiftTab);
    s.run();
    EXPECT_EQ(s.console.cursorColumn, 8);

    Scenario t;
    t.writeFile("d.dat", makeRecords(3, 100));
    t.open("d.dat", "100").press(ctrlQ).type("N");
    t.run();
    EXPECT_EQ(t.console.cursorColumn, 1);
    EXPECT_EQ(t.bells(), 1);
    EXPECT_EQ(t.row(fieldRow).substr(fieldColumn - 1), std::string(22, ' '));
}

// A field name is UTF-8: each character shows as code page 437 shows it, else in another code
// page that has it (each cell is drawn in its own), else as '?', as does every control.
TEST(Fields, TheNameShowsEveryCharacterACodePageHas) {
    std::string euros;
    for (int i = 0; i < 20; ++i) euros += "\u20AC";
    const struct {
        std::string name;
        std::u32string shown;
    } cases[] = {
        {"\u00DCber\u540D", U"\u00DCber? 1-10"},
        {"\u20AC \u00D8\u00C3", U"\u20AC \u00D8\u00C3 1-10"},
        {"a\tb\x7F", U"a?b? 1-10"},
        {"\xC3x", U"?x 1-10"},
        {"\U0001F600!", U"?! 1-10"},
        {euros, std::u32string(17, U'\u20AC') + U" 1-10"},  // cut by characters, not bytes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        s.writeFile("d.dat", makeRecords(3, 10));
        const LayoutReading read = readLayout("column,start,length\n" + c.name + ",1,10\n");
        ASSERT_EQ(read.layout.fields.size(), 1u) << read.problem;
        s.editor->layout = read.layout;
        s.open("d.dat", "10");
        s.run();
        std::u32string shown;
        for (int column = fieldColumn; column <= screenColumns; ++column) {
            const Cell& cell = s.console.cell(fieldRow, column);
            EXPECT_EQ(cell.background, black) << column;
            shown += cell.codePage == 0 ? glyphOf(cell.byte)
                                        : codePage(cell.codePage).character[cell.byte];
        }
        shown.erase(shown.find_last_not_of(U' ') + 1);
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(Fields, ALengthTooShortForTheLayoutIsAskedAgain) {
    Scenario s;
    s.writeFile("d.dat", makeRecords(4, 100));
    s.editor->layout = accounts();
    s.open("d.dat", "50").line("100");
    std::string dialogue;
    s.console.beforePoll = [&] {
        if (s.state().fileLength != 0 && s.state().recordLength != 100) dialogue = s.screen();
    };
    s.run();
    EXPECT_EQ(s.state().recordLength, 100);
    EXPECT_EQ(s.bells(), 1);
    EXPECT_NE(dialogue.find("The layout's fields need a record length of at least 89 ."),
              std::string::npos)
        << dialogue;
}

}  // namespace
}  // namespace recpad::test
