// Ctrl-Q I: the next value the copybook's items cannot hold, from the cursor on, the page's
// unwritten edits seen first, landing on the field with its reason; progress and a cancel as
// for a find.
#include <cstdint>
#include <string>
#include <vector>

#include "moves.h"
#include "records/copybook.h"
#include "records/record_types.h"
#include "scenario.h"

namespace recpad::test {
namespace {

constexpr int length = 16, count = 50;

// Text, a zoned count, a packed amount, an overpunched balance.
Layout accounts() {
    return readCopybook(
               "01 ACCT-REC.\n 05 ACCT-ID PIC X(4).\n 05 ACCT-COUNT PIC 9(3).\n"
               " 05 ACCT-AMT PIC S9(5)V99 COMP-3.\n 05 ACCT-BAL PIC S9(4)V9.\n")
        .records.at(0)
        .layout;
}

std::string valid(int n) {
    const std::string id = std::to_string(1000 + n);
    return id + "012" + std::string("\x00\x12\x34\x5C", 4) + "1234E";
}

// Valid records, record 10 deleted, and bad bytes planted: a letter in record 3's count, a
// digit nibble above 9 in record 30's amount, a wrong overpunch in record 45's balance.
std::string planted() {
    std::string file;
    for (int n = 1; n <= count; ++n) file += valid(n);
    file.replace(9 * length, length, std::string(length, '\xFA'));
    file[2 * length + 5] = 'X';
    file[29 * length + 8] = '\x1A';
    file[44 * length + 15] = 'S';
    return file;
}

const Keys ctrlQI = {key::ctrl('Q'), "I"};

std::string messageField(const Scenario& s) {
    return s.row(messageRow).substr(messageColumn - 1, messageWidth);
}

void runOn(Scenario& s, const std::string& file, const Keys& keys, bool layout = true) {
    if (layout) s.editor->layout = accounts();
    s.writeFile("DATA.DAT", file);
    s.open("DATA.DAT", std::to_string(length));
    for (const Key& k : keys) s.press(k);
    s.run();
}

TEST(InvalidValues, CtrlQILandsOnEachInvalidFieldInTurnThenSaysAllValid) {
    using namespace key;
    struct Case {
        const char* name;
        Keys keys;
        int32_t record, column, top;
        const char* message;
    };
    const Case cases[] = {
        {"a letter in a zoned number", ctrlQI, 3, 5, 1, "not a digit at column 6"},
        {"past the deleted record, a bad nibble off the page", seq({ctrlQI, ctrlQI}), 30, 8, 30,
         "bad digit nibble A at column 9"},
        {"a wrong overpunch", seq({ctrlQI, ctrlQI, ctrlQI}), 45, 12, 30,
         "no signed digit at column 16"},
        {"none further on", seq({ctrlQI, ctrlQI, ctrlQI, ctrlQI}), 45, 12, 30, "All values valid"},
        {"the field the cursor is in counts", seq({rep(down, 2), rep(right, 5), ctrlQI}), 3, 5, 1,
         "not a digit at column 6"},
        {"in either case, from the cursor on", seq({rep(down, 3), {ctrl('Q'), ctrl('I')}}), 30, 8,
         30, "bad digit nibble A at column 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        runOn(s, planted(), c.keys);
        EXPECT_EQ(s.state().topRecord + s.state().cursorRow - 1, c.record);
        EXPECT_EQ(s.state().recordColumn, c.column);
        EXPECT_EQ(s.console.cursorColumn, c.column);
        EXPECT_EQ(s.state().topRecord, c.top);
        EXPECT_EQ(messageField(s), padded(c.message, messageWidth));
        EXPECT_EQ(s.bells(), 0);
        EXPECT_EQ(s.readFile("DATA.DAT"), planted());
    }
}

TEST(InvalidValues, TheUnwrittenEditsOfThePageAreSeenFirst) {
    using namespace key;
    // Record 2 gets a letter in its count, record 3's letter is typed away: neither is written.
    const Keys edits =
        seq({{down}, rep(right, 5), typed("Q"), {down, left}, typed("0"), rep(up, 2), {home}});
    std::string edited = planted();
    edited[length + 5] = 'Q';
    edited[2 * length + 5] = '0';
    {
        SCOPED_TRACE("an invalid value typed in");
        Scenario s;
        runOn(s, planted(), seq({edits, ctrlQI}));
        EXPECT_EQ(s.state().cursorRow, 2);
        EXPECT_EQ(s.state().recordColumn, 5);
        EXPECT_EQ(s.readFile("DATA.DAT"), planted());
    }
    {
        SCOPED_TRACE("one typed away is not found; the move writes the page");
        Scenario s;
        runOn(s, planted(), seq({edits, ctrlQI, ctrlQI}));
        EXPECT_EQ(s.state().topRecord, 30);
        EXPECT_EQ(s.state().recordColumn, 8);
        EXPECT_EQ(s.readFile("DATA.DAT"), edited);
    }
}

TEST(InvalidValues, RecordTypesChooseTheItemsEachRecordIsCheckedBy) {
    // Records of kind B hold their balance as text: the overpunch of record 45 is no fault there.
    Scenario s;
    Layout layout = readCopybook(
                        "01 R.\n 05 KIND PIC X.\n 05 NUM PIC S9(4)V9.\n"
                        " 05 TXT REDEFINES NUM PIC X(5).\n 05 REST PIC X(10).\n")
                        .records.at(0)
                        .layout;
    ASSERT_EQ(addTypeRule(layout, "KIND=B:TXT", 0), "");
    s.editor->layout = layout;
    std::string file;
    for (int n = 1; n <= count; ++n)
        file += std::string(n == 45 || n == 47 ? "B" : "A") + "1234E" + std::string(10, ' ');
    file[44 * length + 5] = 'S';
    file[46 * length + 5] = 'S';
    file[47 * length + 5] = 'S';
    runOn(s, file, ctrlQI, false);
    EXPECT_EQ(s.state().topRecord + s.state().cursorRow - 1, 48);
    EXPECT_EQ(s.state().recordColumn, 2);
}

TEST(InvalidValues, WithoutACopybookTheBellSaysWhy) {
    Scenario s;
    runOn(s, planted(), ctrlQI, false);
    EXPECT_EQ(s.bells(), 1);
    EXPECT_EQ(messageField(s), padded("No copybook given (-l)", messageWidth));
    EXPECT_EQ(s.state().recordColumn, 1);
}

// The Esc typed ahead is there when the search reaches the file: it stops, nothing moves.
TEST(InvalidValues, EscWaitingWhenTheFileIsReachedCancels) {
    using namespace key;
    Scenario s;
    std::string file = planted();
    file[2 * length + 5] = '0';  // only records 30 and 45 are invalid: off the page
    runOn(s, file, seq({{right}, ctrlQI, {esc, right}}));
    EXPECT_EQ(messageField(s), padded("Cancelled", messageWidth));
    EXPECT_EQ(s.state().topRecord, 1);
    EXPECT_EQ(s.state().recordColumn, 3);
    EXPECT_TRUE(s.console.pendingKeys.empty());
}

TEST(InvalidValues, ReadOnlyItRunsForItChangesNothing) {
    Scenario s;
    s.editor->readOnly = true;
    runOn(s, planted(), ctrlQI);
    EXPECT_EQ(s.state().topRecord + s.state().cursorRow - 1, 3);
    EXPECT_EQ(messageField(s), padded("not a digit at column 6", messageWidth));
}

}  // namespace
}  // namespace recpad::test
