// One-record moves at the window's edges through a real terminal: the rows that stay are moved
// on the terminal by deleting or inserting a line in a scrolling region, and what the terminal
// then shows is exactly the window, the status area left in place.
#include <string>

#include "e2e_support.h"
#include "pty_session.h"

namespace recpad::e2e {
namespace {

constexpr int recordLength = 40;
constexpr int recordCount = 30;

std::string recordText(int n) {
    std::string text = "record " + std::to_string(n) + " ";
    text.resize(recordLength, char('a' + n % 26));
    return text;
}

// What window row shows for record n, trailing blanks left out.
std::string rowFor(int n) {
    return n <= recordCount ? recordText(n) : "PAST EOF";
}

std::string repeat(const std::string& keys, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += keys;
    return all;
}

TEST(WindowMoves, OneRecordMovesAtTheEdgesMoveTheTerminalsRowsAndDrawOnlyTheNewOne) {
    const struct {
        const char* name;
        std::string before;    // keys that set the window up, their output not looked at
        std::string key;       // the move
        int top;               // record on row 1 afterwards
        int cursorRow;         // afterwards
        const char* sequence;  // the line moved on the terminal
    } cases[] = {
        {"Down at row 20", repeat(key::down, 19), key::down, 2, 20, "\x1b[1;20r\x1b[1H\x1b[M"},
        {"Down at row 20 twice", repeat(key::down, 20), key::down, 3, 20,
         "\x1b[1;20r\x1b[1H\x1b[M"},
        {"Up at row 1", repeat(key::down, 20) + repeat(key::up, 19), key::up, 1, 1,
         "\x1b[1;20r\x1b[1H\x1b[L"},
        {"Up at row 1 after a page", key::pgDn, key::up, 20, 1, "\x1b[1;20r\x1b[1H\x1b[L"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDirectory dir;
        std::string data;
        for (int n = 1; n <= recordCount; ++n) data += recordText(n);
        dir.write("DATA.DAT", data);
        PtySession s(dir.launch());
        ASSERT_TRUE(openInEditor(s, "DATA.DAT", std::to_string(recordLength)));
        s.sendKeys(c.before);
        const int beforeTop = c.top + (c.cursorRow == 20 ? -1 : 1);
        ASSERT_TRUE(s.waitFor(
            [&] {
                return s.rowText(1) == recordText(beforeTop) &&
                       s.cursor().row == (c.cursorRow == 20 ? 20 : 1);
            },
            "the window set up"));
        const std::size_t sent = s.rawOutput().size();
        s.sendKeys(c.key);
        const std::string position = std::to_string(c.top + c.cursorRow - 1);
        ASSERT_TRUE(s.waitFor([&] { return s.rowText(23) == "Current record #:   " + position; },
                              "record " + position + " in the status area"));
        for (int row = 1; row <= 20; ++row)
            EXPECT_EQ(s.rowText(row), rowFor(c.top + row - 1)) << "row " << row;
        const std::string moved = s.rawOutput().substr(sent);
        EXPECT_NE(moved.find(c.sequence), std::string::npos) << "sent: " << moved.size();
        // One new row of 40 cells with its cursor moves, the position, and the move itself:
        // far from the twenty rows a repaint would send.
        EXPECT_LT(moved.size(), 150u);
        EXPECT_EQ(s.cellGlyph(21, 1), U'\u2550');
        EXPECT_EQ(s.cellGlyph(21, 80), U'\u2550');
        EXPECT_EQ(s.cursor().row, c.cursorRow);
        EXPECT_TRUE(s.attributes(25, 1).reverseBar());
        EXPECT_TRUE(onlyOwnControls(moved));
        s.sendKeys(key::ctrlK + "Q");
        EXPECT_TRUE(s.waitForExit().has_value());
    }
}

}  // namespace
}  // namespace recpad::e2e
