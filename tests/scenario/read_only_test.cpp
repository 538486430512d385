// A read-only session: every command that would change a row is refused with the bell and
// READ ONLY, moves and the transfer work as usual, and the data file is never written.
#include <sys/stat.h>

#include <string>

#include "editor/status_area.h"
#include "scenario.h"

namespace recpad::test {
namespace {

const std::string readOnlyText = padded("READ ONLY", messageWidth);

std::string messageField(const Scenario& s) {
    return s.row(messageRow).substr(messageColumn - 1, messageWidth);
}

struct Refusal {
    const char* name;
    Keys keys;  // after the cursor was moved to record 2, column 3
};

TEST(ReadOnly, EveryCommandThatWouldChangeARowIsRefused) {
    const std::string data = makeRecords(30, 10);
    const std::vector<Refusal> refusals = {
        {"a typed character", {"X"}},
        {"a typed character in insert mode", {key::ins, "X"}},
        {"a character typed at the last column", {key::end, "X"}},
        {"a character beyond 127", {key::character(0xE9)}},
        {"Ctrl-P and a control key", {key::ctrl('P'), key::enter}},
        {"Del", {key::del}},
        {"Ctrl-G", {key::ctrl('G')}},
        {"Backspace", {key::backspace}},
        {"Backspace at column 1", {key::home, key::backspace}},
        {"Ctrl-Y", {key::ctrl('Y')}},
        {"Ctrl-U", {key::ctrl('U')}},
        {"Ctrl-Q U", {key::ctrl('Q'), "U"}},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        Scenario s;
        s.editor->readOnly = true;
        s.writeFile("DATA.DAT", data);
        s.open("DATA.DAT", "10").press(key::down).press(key::right, 2);
        for (const Key& k : r.keys) s.press(k);
        const int bellsBefore = s.bells();
        s.run();
        EXPECT_EQ(messageField(s), readOnlyText) << s.screen();
        EXPECT_GT(s.bells(), bellsBefore);
        EXPECT_EQ(s.rowTrimmed(2), record(data, 2, 10)) << "the row is unchanged";
        EXPECT_EQ(s.readFile("DATA.DAT"), data);
    }
}

TEST(ReadOnly, TheFileLineSaysSoWithoutReachingTheMessageField) {
    const struct {
        std::string name;
        std::string row22;  // columns 1-49
    } cases[] = {
        {"DATA.DAT", padded("File: DATA.DAT (read only)", 49)},
        {std::string(31, 'n'), "File: " + std::string(31, 'n') + " (read only)"},
        {std::string(32, 'n'), "File: " + std::string(31, 'n') + " (read only)"},
        {std::string(45, 'n'), "File: " + std::string(31, 'n') + " (read only)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        s.editor->readOnly = true;
        s.writeFile(c.name, makeRecords(3, 10));
        s.open(c.name, "10").press(key::esc);
        s.run();
        EXPECT_EQ(s.row(22).substr(0, 49), c.row22);
        EXPECT_EQ(messageField(s).substr(0, 9), "ASCII 82 ") << "the message field in place";
    }
}

// Moves, the jump, Esc, Ctrl-B and the transfer work as in any session, and nothing of the
// data file is written, Ctrl-K D included.
TEST(ReadOnly, MovesJumpAndTransferWorkAndNothingIsWritten) {
    const std::string data = makeRecords(45, 10);
    Scenario s;
    s.editor->readOnly = true;
    s.writeFile("DATA.DAT", data);
    s.open("DATA.DAT", "10").press(key::pgDn).press(key::down, 3).press(key::ctrlPgDn);
    s.press(key::ctrl('J')).line("7").type("X").press(key::esc);
    s.press(key::ctrl('K')).type("T").line("OUT.DAT").type(" ");
    s.press(key::ctrl('B')).line("5").press(key::ctrl('K')).type("D");
    const ProgramEnd end = s.run();
    EXPECT_EQ(end.kind, ProgramEnd::Kind::normal) << s.screen();
    EXPECT_EQ(s.readFile("OUT.DAT"), data);
    EXPECT_EQ(s.readFile("DATA.DAT"), data);
    EXPECT_EQ(s.state().recordLength, 5) << "Ctrl-B led to a new length";
}

// The file is opened for reading only, so one nobody may write is edited all the same.
TEST(ReadOnly, AFileWithoutWritePermissionOpens) {
    const std::string data = makeRecords(3, 10);
    Scenario s;
    s.editor->readOnly = true;
    s.writeFile("DATA.DAT", data);
    chmod(s.path("DATA.DAT").c_str(), 0444);
    s.open("DATA.DAT", "10").press(key::down).type("X").press(key::ctrl('K')).type("D");
    EXPECT_EQ(s.run().kind, ProgramEnd::Kind::normal) << s.screen();
    EXPECT_EQ(s.readFile("DATA.DAT"), data);
}

}  // namespace
}  // namespace recpad::test
