// Ctrl-K with its second key: quitting, finishing, and keys that do nothing.
#include <string>

#include "scenario.h"

namespace recpad::test {
namespace {

TEST(BlockCommands, QuitEndsWithoutWritingThePageAndBlanksTheScreen) {
    const std::string data = makeRecords(5, 10);
    for (const Key& second : Keys{"q", "Q", key::ctrl('Q')}) {
        SCOPED_TRACE(int(second.code));
        Scenario s;
        s.writeFile("DATA.DAT", data);
        s.open("DATA.DAT", "10").type("X").press(key::ctrl('K')).press(second).type("Y");
        ProgramEnd end = s.run();
        EXPECT_EQ(end.kind, ProgramEnd::Kind::normal);
        EXPECT_EQ(s.readFile("DATA.DAT"), data);
        for (int r = 1; r <= 25; ++r) EXPECT_EQ(s.rowTrimmed(r), "") << s.screen();
        EXPECT_EQ(s.console.cursorRow, 1);
        EXPECT_EQ(s.console.cursorColumn, 1);
        EXPECT_EQ(s.console.pendingKeys.size(), 1u) << "the key after the command is not read";
    }
}

TEST(BlockCommands, QuitKeepsRecordsThatEarlierPageMovesWrote) {
    std::string data = makeRecords(45, 10);
    Scenario s;
    s.writeFile("DATA.DAT", data);
    s.open("DATA.DAT", "10").type("X").press(key::pgDn).type("Y").press(key::ctrl('K')).type("Q");
    EXPECT_EQ(s.run().kind, ProgramEnd::Kind::normal);
    // PgDn wrote the first page with its X before moving on, and quitting does not take that back.
    // The Y, typed at record 21 (offset 200), is lost with the page it was on.
    data[0] = 'X';
    EXPECT_EQ(s.readFile("DATA.DAT"), data);
}

TEST(BlockCommands, FinishWritesThePageAndEnds) {
    std::string data = makeRecords(5, 10);
    for (const Key& second : Keys{"d", "D", key::ctrl('D')}) {
        SCOPED_TRACE(int(second.code));
        Scenario s;
        s.writeFile("DATA.DAT", data);
        s.open("DATA.DAT", "10").type("X").press(key::down, 2).type("Z");
        s.press(key::ctrl('K')).press(second);
        EXPECT_EQ(s.run().kind, ProgramEnd::Kind::normal);
        std::string expected = data;
        expected[0] = 'X';
        expected[21] = 'Z';
        EXPECT_EQ(s.readFile("DATA.DAT"), expected);
        for (int r = 1; r <= 25; ++r) EXPECT_EQ(s.rowTrimmed(r), "") << s.screen();
    }
}

TEST(BlockCommands, FinishCutsALongerRowAndPadsAShorterOne) {
    const std::string data = makeRecords(5, 10);
    Scenario s;
    s.writeFile("DATA.DAT", data);
    s.open("DATA.DAT", "10").press(key::ins).type("AB");     // row 1: 12 bytes
    // Home is needed because typing AB left the cursor in column 3; without it Del would take
    // bytes from the middle of the row.
    s.press(key::down).press(key::home).press(key::del, 2);  // row 2: 8 bytes
    s.press(key::ctrl('K')).type("D");
    EXPECT_EQ(s.run().kind, ProgramEnd::Kind::normal);
    std::string expected = data;
    // Each row goes back to its own 10-byte slot. Row 1 keeps AB and the record's first 8 bytes
    // and loses the last 2; row 2 has 8 bytes left and gets two spaces, so record 3 stays at
    // offset 20.
    expected.replace(0, 10, "AB" + record(data, 1, 10).substr(0, 8));
    expected.replace(10, 10, record(data, 2, 10).substr(2) + "  ");
    EXPECT_EQ(s.readFile("DATA.DAT"), expected);
}

TEST(BlockCommands, OtherSecondKeysDoNothing) {
    const std::string data = makeRecords(5, 10);
    const struct {
        const char* name;
        ScriptKey second;
    } cases[] = {{"an arrow", key::left},
                 {"X", "X"},
                 {"Esc", key::esc},
                 {"a function key", key::f1},
                 {"Enter", key::enter}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        s.writeFile("DATA.DAT", data);
        // The key after the ignored one is typed where the cursor stood before Ctrl-K.
        s.open("DATA.DAT", "10")
            .press(key::right, 3)
            .press(key::ctrl('K'))
            .press(c.second)
            .type("Y");
        EXPECT_EQ(s.run().kind, ProgramEnd::Kind::inputEnded);
        std::string row = record(data, 1, 10);
        row[3] = 'Y';
        EXPECT_EQ(s.editor->page.row(1), row);
        EXPECT_EQ(s.console.cursorRow, 1);
        EXPECT_EQ(s.console.cursorColumn, 5);
        EXPECT_EQ(s.rowTrimmed(22), "File: DATA.DAT") << s.screen();
        EXPECT_EQ(s.readFile("DATA.DAT"), data);
    }
}

}  // namespace
}  // namespace recpad::test
