// F1: the help screen made from the command table, and the way back to the editing screen.
#include "editor/help_screen.h"

#include <string>

#include "editor/commands.h"
#include "scenario.h"

namespace recpad::test {
namespace {

// Everything the user sees of the editing screen, and where the cursor stands.
std::string picture(const Scenario& s) {
    std::string text;
    for (int r = 1; r <= screenRows; ++r) {
        for (int c = 1; c <= screenColumns; ++c) {
            const Cell& cell = s.console.cell(r, c);
            text += {char(cell.byte), char(cell.foreground), char(cell.background),
                     char(cell.codePage)};
        }
    }
    return text + std::to_string(s.console.cursorRow) + "," +
           std::to_string(s.console.cursorColumn) + (s.console.cursorVisible ? " shown" : "");
}

TEST(HelpScreen, ListsTheOriginalsKeysLeftAndRecpadsOwnRight) {
    Scenario s;
    s.writeFile("DATA.DAT", makeRecords(5, 10));
    std::string during;
    s.open("DATA.DAT", "10").press(key::f1);
    s.console.beforePoll = [&] {
        if (during.empty() && s.rowTrimmed(1).rfind("Keys of the editor", 0) == 0)
            during = s.screen();
    };
    s.run();
    ASSERT_NE(during, "");
    EXPECT_NE(during.find(" 2|Down, Ctrl-X      Next record           Ctrl-Q            Quick"),
              std::string::npos)
        << during;
    EXPECT_NE(during.find("|Shift-Tab, Ctrl-A Previous tab stop"), std::string::npos) << during;
    EXPECT_NE(during.find("Ctrl-K D          Write page and end"), std::string::npos) << during;
    EXPECT_NE(during.find("F1                This help"), std::string::npos) << during;
    EXPECT_NE(during.find("Any key returns to the editing screen."), std::string::npos);
    for (const Command& c : commandTable())
        EXPECT_NE(during.find(bindingName(c)), std::string::npos) << bindingName(c);
}

// Whatever the screen showed, a message and a mode and a scrolled window among it, the key
// after F1 brings it back as it was, and is not read as a command.
TEST(HelpScreen, AnyKeyReturnsToTheEditingScreenAsItWas) {
    for (const Key& back : Keys{"x", key::esc, key::ctrl('K'), key::down, key::f1}) {
        SCOPED_TRACE(keyName(back));
        const std::string data = makeRecords(30, 100);
        Scenario s;
        s.writeFile("DATA.DAT", data);
        s.open("DATA.DAT", "100").press(key::pgDn).press(key::down, 2).press(key::tab, 11);
        s.press(key::ins).type("AB").press(key::esc);
        std::string before, after;
        bool inHelp = false;
        s.console.beforePoll = [&] {
            if (s.console.pendingKeys.size() == 2) before = picture(s);
            if (s.console.pendingKeys.size() == 1) inHelp = s.rowTrimmed(1) != "";
            if (s.console.pendingKeys.empty() && after.empty()) after = picture(s);
        };
        s.press(key::f1).press(back);
        EXPECT_EQ(s.run().kind, ProgramEnd::Kind::inputEnded);
        EXPECT_TRUE(inHelp);
        EXPECT_EQ(after, before);
        EXPECT_EQ(s.readFile("DATA.DAT"), data) << "nothing written";
        EXPECT_EQ(s.state().insertMode, 1);
        EXPECT_EQ(s.state().topRecord, 21);
    }
}

TEST(HelpScreen, CtrlPThenF1StillTypesTheBytes0And59) {
    const std::string data = makeRecords(5, 10);
    Scenario s;
    s.writeFile("DATA.DAT", data);
    s.open("DATA.DAT", "10").press(key::ins).press(key::ctrl('P')).press(key::f1);
    s.run();
    EXPECT_EQ(s.editor->page.row(1), std::string("\0;", 2) + record(data, 1, 10));
    EXPECT_EQ(s.state().literalNext, 0);
    EXPECT_EQ(s.rowTrimmed(1).substr(2), record(data, 1, 10)) << "no help screen";
}

}  // namespace
}  // namespace recpad::test
