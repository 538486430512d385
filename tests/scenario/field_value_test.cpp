// With a copybook, the status area shows the value of the field under the cursor as its program
// sees it, decoded from the page row once a turn, through the session's code page.
#include <string>
#include <vector>

#include "records/copybook.h"
#include "scenario.h"
#include "text/code_pages.h"

namespace recpad::test {
namespace {

constexpr Key ctrlQ = key::ctrl('Q');

const char* const customerCopybook =
    "       01  CUST-REC.\n"
    "           05  CUST-NAME    PIC X(6).\n"
    "           05  CUST-AMT     PIC S9(9)V99 COMP-3.\n"
    "           05  CUST-QTY     PIC S9(5).\n"
    "           05  CUST-CNT     PIC 9(4) COMP.\n"
    "           05  CUST-KIND    PIC X.\n"
    "               88  KIND-NEW VALUE 'N'.\n"
    "           05  CUST-NOTE    PIC X(16).\n"
    "           05  CUST-TAG     OCCURS 2 TIMES PIC X(2).\n";
constexpr int customerLength = 40;

Layout copybookLayout(const char* text) {
    CopybookReading reading = readCopybook(text);
    EXPECT_EQ(reading.problem.text, "");
    return reading.records.at(0).layout;
}

std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += char(v);
    return out;
}

std::string customer(const std::string& name, const std::string& packed, const std::string& zoned,
                     const std::string& note) {
    return name + packed + zoned + bytes({0x04, 0xD2}) + "N" + note + "T1T2";
}

struct Seen {
    std::string name;   // row 24 from column 59
    std::string value;  // row 23, columns 37-49
};

// Each turn's name and value while Ctrl-Q N walks the fields of the first record, then Down.
std::vector<Seen> walk(const std::string& data, int codePage, int fields) {
    Scenario s;
    s.writeFile("d.dat", data);
    s.editor->layout = copybookLayout(customerCopybook);
    s.editor->codePage = codePage;
    s.open("d.dat", std::to_string(customerLength));
    for (int i = 1; i < fields; ++i) s.press(ctrlQ).type("N");
    s.press(key::down);
    std::vector<Seen> seen;
    s.console.beforePoll = [&] {
        const auto& pending = s.console.pendingKeys;
        const bool turn =
            pending.empty() || pending.front() == ctrlQ || pending.front() == key::down;
        if (s.state().recordLength != customerLength || !turn) return;
        seen.push_back({s.row(fieldRow).substr(fieldColumn - 1),
                        s.row(valueRow).substr(valueColumn - 1, valueWidth)});
    };
    s.run();
    return seen;
}

TEST(FieldValues, TheStatusAreaShowsEachFieldsValueAsItsProgramSeesIt) {
    const std::string data =
        customer("TIMIKA", bytes({0, 0, 0, 1, 0x90, 0x0D}), "1234J", "A NOTE LONGER TH") +
        customer("BAD   ", bytes({0, 0, 0, 1, 0x90, 0x07}), "12X45", "                ");
    const std::vector<Seen> seen = walk(data, 0, 8);
    const std::string cut = "A NOTE LONGE" + std::string(1, char(cutMark));
    const Seen expected[] = {
        {padded("CUST-NAME 1-6", 22), padded("TIMIKA", 13)},
        {padded("CUST-AMT 7-12", 22), padded("-19.00", 13)},
        {padded("CUST-QTY 13-17", 22), padded("-12341", 13)},
        {padded("CUST-CNT 18-19", 22), padded("1234", 13)},
        {padded("CUST-KIND 20-20", 22), padded("N KIND-NEW", 13)},
        {padded("CUST-NOTE 21-36", 22), cut},  // longer than its room: cut with the mark
        {padded("CUST-TAG(1) 37-38", 22), padded("T1", 13)},
        {padded("CUST-TAG(2) 39-40", 22), padded("T2", 13)},
        {padded("CUST-TAG(2) 39-40", 22), padded("T2", 13)},  // record 2, the same column
    };
    ASSERT_EQ(seen.size(), std::size(expected));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].name, expected[i].name) << "turn " << i;
        EXPECT_EQ(seen[i].value, expected[i].value) << "turn " << i;
    }
}

TEST(FieldValues, InvalidBytesShowInvalidWithTheReasonCutToTheRoom) {
    const std::string data =
        customer("BAD   ", bytes({0, 0, 0, 1, 0x90, 0x07}), "12X45", std::string(16, ' '));
    Scenario s;
    s.writeFile("d.dat", data);
    s.editor->layout = copybookLayout(customerCopybook);
    s.open("d.dat", std::to_string(customerLength));
    std::vector<std::string> values;
    s.press(ctrlQ).type("N").press(ctrlQ).type("N").press(key::home);
    s.console.beforePoll = [&] {
        const auto& pending = s.console.pendingKeys;
        if (pending.empty() || pending.front() == ctrlQ || pending.front() == key::home)
            values.push_back(s.row(valueRow).substr(valueColumn - 1, valueWidth));
    };
    s.run();
    const std::string mark(1, char(cutMark));
    const std::vector<std::string> expected = {padded("BAD", 13), "INVALID: bad" + mark,
                                               "INVALID: not" + mark, padded("BAD", 13)};
    EXPECT_EQ(values, expected);
}

TEST(FieldValues, TextAndZonedDigitsAreReadInTheCodePageAndCtrlQCChangesIt) {
    // EBCDIC: "TIMIKA", a zoned -12341 with the sign in the last zone, blanks of 0x40.
    const std::string data = bytes({0xE3, 0xC9, 0xD4, 0xC9, 0xD2, 0xC1}) +
                             bytes({0, 0, 0, 1, 0x90, 0x0D}) +
                             bytes({0xF1, 0xF2, 0xF3, 0xF4, 0xD1}) + bytes({0x04, 0xD2}) +
                             bytes({0xD5}) + std::string(16, '\x40') + std::string(4, '\x40');
    Scenario s;
    s.writeFile("d.dat", data);
    s.editor->layout = copybookLayout(customerCopybook);
    s.open("d.dat", std::to_string(customerLength));
    // Read in 437 first, then Ctrl-Q C takes the next page, 037.
    s.press(ctrlQ).type("N").press(ctrlQ).type("N").press(ctrlQ).type("C").press(key::home);
    std::vector<std::string> values;
    s.console.beforePoll = [&] {
        const auto& pending = s.console.pendingKeys;
        if (pending.empty() || pending.front() == ctrlQ || pending.front() == key::home)
            values.push_back(s.row(valueRow).substr(valueColumn - 1, valueWidth));
    };
    s.run();
    const std::string mark(1, char(cutMark));
    ASSERT_EQ(values.size(), 5U);
    EXPECT_NE(values[0], padded("TIMIKA", 13));
    EXPECT_EQ(values[1], padded("-19.00", 13));
    EXPECT_EQ(values[2], "INVALID: not" + mark);  // F1 is no digit in 437
    EXPECT_EQ(values[3], padded("-12341", 13));
    EXPECT_EQ(values[4], padded("TIMIKA", 13));
}

TEST(FieldValues, ACsvSchemaShowsNoValueAndAGapOrAPastEndRowShowsNone) {
    Scenario s;
    s.writeFile("d.dat", makeRecords(2, 10));
    s.editor->layout = readLayout("column,start,length\nA,1,4\n").layout;
    s.open("d.dat", "10");
    s.run();
    EXPECT_EQ(s.row(valueRow).substr(valueColumn - 1, valueWidth), std::string(13, ' '));

    Scenario t;
    t.writeFile("d.dat", "TIMIKA");  // no whole record: the cursor stands past the end
    t.editor->layout = copybookLayout(customerCopybook);
    t.open("d.dat", std::to_string(customerLength)).type("C");
    t.run();
    EXPECT_EQ(t.row(valueRow).substr(valueColumn - 1, valueWidth), std::string(13, ' '));
    EXPECT_EQ(t.row(fieldRow).substr(fieldColumn - 1), padded("CUST-NAME 1-6", 22));
}

// Several 01 levels and no LENGTH given: the one as long as the length typed is taken; a
// length none has is refused with their list and asked again.
TEST(FieldValues, TheRecordOfTheTypedLengthIsTakenFromSeveral) {
    Scenario s;
    s.writeFile("d.dat", std::string(24, 'A'));
    s.editor->layoutChoices =
        readCopybook("01 SHORT.\n 05 S-KEY PIC X(4).\n01 LONG.\n 05 L-KEY PIC X(8).\n");
    std::string dialogue;
    s.console.beforePoll = [&] {
        if (s.state().recordLength == 24) dialogue = s.screen();
    };
    s.open("d.dat", "6").line("8");
    s.run();
    EXPECT_EQ(s.editor->layout.recordName, "LONG");
    EXPECT_EQ(s.row(fieldRow).substr(fieldColumn - 1), padded("L-KEY 1-8", 22));
    EXPECT_EQ(s.bells(), 1);
    EXPECT_NE(dialogue.find("no 01 level of the copybook is 6 bytes long: SHORT (4 bytes), LONG "
                            "(8 bytes); ch\n"),
              std::string::npos)
        << dialogue;
}

}  // namespace
}  // namespace recpad::test
