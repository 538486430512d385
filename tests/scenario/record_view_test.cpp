// Ctrl-Q R: the record under the cursor as its fields in place of the window, and Enter to type
// a field's value, encoded as the field's program stores it.
#include <string>
#include <vector>

#include "records/copybook.h"
#include "scenario.h"
#include "text/code_pages.h"

namespace recpad::test {
namespace {

constexpr Key ctrlQ = key::ctrl('Q');
const std::string mark(1, '\xAF');

const char* const orderCopybook =
    "       01  ORDER-REC.\n"
    "           05  ORDER-ID     PIC X(6).\n"
    "           05  ORDER-TYPE   PIC X.\n"
    "               88  ORDER-NEW    VALUE 'N'.\n"
    "               88  ORDER-RETURN VALUE 'R'.\n"
    "           05  CUSTOMER     PIC X(12).\n"
    "           05  QUANTITY     PIC S9(5).\n"
    "           05  PRICE        PIC S9(9)V99 COMP-3.\n"
    "           05  ITEM-COUNT   PIC 9(4) COMP.\n"
    "           05  ORDER-LINE OCCURS 2 TIMES.\n"
    "               10  LINE-SKU PIC X(4).\n";
constexpr int orderLength = 40;

std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += char(v);
    return out;
}

std::string order(const std::string& id, const std::string& packed) {
    return id + "N" + "TIMIKA      " + "0001" + "2" + packed + bytes({0x04, 0xD2}) + "SKU1SKU2";
}

const std::string goodPrice = bytes({0, 0, 0, 1, 0x90, 0x0D});
const std::string badPrice = bytes({0, 0, 0, 1, 0x90, 0x07});

Layout layoutOf(const char* copybook) {
    CopybookReading reading = readCopybook(copybook);
    EXPECT_EQ(reading.problem.text, "");
    return reading.records.at(0).layout;
}

// A file of `count` orders, the second one's price invalid.
std::string orders(int count) {
    std::string data;
    for (int i = 1; i <= count; ++i)
        data += order("ORD" + std::to_string(100 + i), i == 2 ? badPrice : goodPrice);
    return data;
}

void openOrders(Scenario& s, int count) {
    s.writeFile("d.dat", orders(count));
    s.editor->layout = layoutOf(orderCopybook);
    s.open("d.dat", std::to_string(orderLength));
}

// A row of the view for this copybook: the name 13 wide ("  LINE-SKU(1)"), the columns 5
// ("20-24"), PIC and USAGE 15, the hex 12 (six bytes), the value the rest.
std::string viewRow(const std::string& name, const std::string& columns, const std::string& pic,
                    const std::string& hex, const std::string& value) {
    return padded(name, 13) + " " + padded(columns, 5) + " " + padded(pic, 15) + " " +
           padded(hex, 12) + " " + value;
}

const std::vector<std::string> firstRecordRows = {
    viewRow("ORDER-ID", "1-6", "X(6)", "4F5244313031", "ORD101"),
    viewRow("ORDER-TYPE", "7-7", "X", "4E", "N ORDER-NEW"),
    viewRow("CUSTOMER", "8-19", "X(12)", "54494D494B4" + mark, "TIMIKA"),
    viewRow("QUANTITY", "20-24", "S9(5)", "3030303132", "12"),
    viewRow("PRICE", "25-30", "S9(9)V99 COMP-3", "00000001900D", "-19.00"),
    viewRow("ITEM-COUNT", "31-32", "9(4) COMP", "04D2", "1234"),
    viewRow("  LINE-SKU(1)", "33-36", "X(4)", "534B5531", "SKU1"),
    viewRow("  LINE-SKU(2)", "37-40", "X(4)", "534B5532", "SKU2"),
};

TEST(RecordView, ShowsEachFieldOfTheRecordWithItsBytesAndValueCellByCell) {
    Scenario s;
    openOrders(s, 3);
    s.press(ctrlQ).type("R");
    s.run();
    const std::string screen = s.screen();
    for (std::size_t i = 0; i < firstRecordRows.size(); ++i)
        EXPECT_EQ(s.rowTrimmed(int(i) + 1), firstRecordRows[i]) << screen;
    EXPECT_EQ(s.rowTrimmed(9), "") << screen;
    EXPECT_EQ(s.rowTrimmed(20), "") << screen;
    // The selected field, the first, in reverse video; the others in the normal colours.
    for (int column = 1; column <= screenColumns; ++column) {
        EXPECT_EQ(s.console.cell(1, column).background, lightGrey) << column;
        EXPECT_EQ(s.console.cell(2, column).background, black) << column;
    }
    EXPECT_EQ(s.console.cursorRow, 1);
    EXPECT_EQ(s.console.cursorColumn, 1);
    EXPECT_EQ(s.row(fieldRow).substr(fieldColumn - 1), padded("ORDER-ID 1-6", 22));
}

}  // namespace
}  // namespace recpad::test

namespace recpad::test {
namespace {

struct MoveCase {
    std::string name;
    std::vector<ScriptKey> keys;  // after the file is open
    int cursorRow;                // where the cursor ends
    int cursorColumn;
    std::string row1;  // screen row 1, trimmed
    std::string cursorRowText;
    int32_t record;  // the record the status area shows
    int bells;
};

TEST(RecordView, KeysMoveThroughTheFieldsAndTheRecordsAndBack) {
    // A window row shows control bytes by their display codes: its first 24 columns are text.
    const std::string record1 = orders(3).substr(0, 24);
    const std::string invalid =
        viewRow("PRICE", "25-30", "S9(9)V99 COMP-3", "000000019007", "INVALID: bad sign nibble 7");
    const std::vector<MoveCase> cases = {
        {"Down selects the next field; the status area follows it",
         {ctrlQ, "R", key::down, key::down, key::down},
         4,
         1,
         firstRecordRows[0],
         firstRecordRows[3],
         1,
         0},
        {"Up on the first field rings the bell",
         {ctrlQ, "R", key::up},
         1,
         1,
         firstRecordRows[0],
         firstRecordRows[0],
         1,
         1},
        {"PgDn goes twenty fields on, at most to the last",
         {ctrlQ, "R", key::pgDn},
         8,
         1,
         firstRecordRows[0],
         firstRecordRows[7],
         1,
         0},
        {"The view opens on the field under the cursor",
         {key::right, key::right, key::right, key::right, key::right, key::right, key::right,
          key::right, key::right, key::right, key::right, key::right, key::right, key::right,
          key::right, key::right, key::right, key::right, key::right, key::right, key::right,
          key::right, key::right, key::right, ctrlQ,      "R"},
         5,
         1,
         firstRecordRows[0],
         firstRecordRows[4],
         1,
         0},
        {"Invalid bytes show INVALID with the reason",
         {key::down, ctrlQ, "R", key::down, key::down, key::down, key::down},
         5,
         1,
         viewRow("ORDER-ID", "1-6", "X(6)", "4F5244313032", "ORD102"),
         invalid,
         2,
         0},
        {"Ctrl-PgDn shows the next record, on the same field",
         {ctrlQ, "R", key::down, key::down, key::down, key::down, key::ctrlPgDn},
         5,
         1,
         viewRow("ORDER-ID", "1-6", "X(6)", "4F5244313032", "ORD102"),
         invalid,
         2,
         0},
        {"Ctrl-PgUp on record 1 rings the bell",
         {ctrlQ, "R", key::ctrlPgUp},
         1,
         1,
         firstRecordRows[0],
         firstRecordRows[0],
         1,
         1},
        {"Esc goes back to the window on the selected field",
         {ctrlQ, "R", key::down, key::down, key::down, key::down, key::esc},
         1,
         25,
         record1,
         record1,
         1,
         0},
        {"Ctrl-Q R goes back too",
         {ctrlQ, "R", key::down, key::ctrlPgDn, ctrlQ, "r"},
         2,
         7,
         record1,
         orders(3).substr(orderLength, 24),
         2,
         0},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        openOrders(s, 3);
        for (const ScriptKey& k : c.keys) s.press(k);
        s.run();
        EXPECT_EQ(s.console.cursorRow, c.cursorRow) << s.screen();
        EXPECT_EQ(s.console.cursorColumn, c.cursorColumn);
        EXPECT_EQ(s.rowTrimmed(1).substr(0, c.row1.size()), c.row1);
        EXPECT_EQ(s.rowTrimmed(c.cursorRow).substr(0, c.cursorRowText.size()), c.cursorRowText);
        EXPECT_EQ(s.row(positionRow).substr(positionColumn - 1, 3),
                  " " + std::to_string(c.record) + " ");
        EXPECT_EQ(s.bells(), c.bells);
    }
}

// Thirty items: the list scrolls only as far as the selected one needs.
TEST(RecordView, MoreThanTwentyFieldsScroll) {
    Scenario s;
    s.writeFile("d.dat", std::string(60, 'A'));
    s.editor->layout = layoutOf("01 R.\n 05 CELL OCCURS 30 TIMES PIC XX.\n");
    s.open("d.dat", "60").press(ctrlQ).type("R").press(key::down, 24).press(key::up, 5);
    std::vector<std::string> firstRows;
    s.console.beforePoll = [&] { firstRows.push_back(s.rowTrimmed(1)); };
    s.run();
    auto cell = [](int n) {
        const std::string name = "CELL(" + std::to_string(n) + ")";
        return padded(name, 8) + " " +
               padded(std::to_string(2 * n - 1) + "-" + std::to_string(2 * n), 5) + " XX 4141 AA";
    };
    EXPECT_EQ(s.rowTrimmed(1), cell(6)) << s.screen();
    EXPECT_EQ(s.rowTrimmed(20), cell(25));
    EXPECT_EQ(s.console.cursorRow, 15);  // CELL(20)
    EXPECT_EQ(s.rowTrimmed(15), cell(20));
}

TEST(RecordView, WithoutALayoutTheBellAndWhy) {
    Scenario s;
    s.writeFile("d.dat", makeRecords(3, 10));
    s.open("d.dat", "10").press(ctrlQ).type("R");
    s.run();
    EXPECT_EQ(s.bells(), 1);
    EXPECT_EQ(s.row(messageRow).substr(messageColumn - 1, messageWidth),
              padded("No layout: start with -l", messageWidth));
    EXPECT_EQ(s.row(1).substr(0, 10), record(makeRecords(3, 10), 1, 10));
}

// A row edited in the view leaves the page as any row does: written when a move takes it out.
TEST(RecordView, CtrlPgDnWritesTheRowThatLeavesThePage) {
    for (const int moves : {19, 20}) {
        SCOPED_TRACE(moves);
        Scenario s;
        openOrders(s, 25);
        s.press(ctrlQ).type("R").press(key::down, 4).press(key::enter).line("7.5");
        s.press(key::ctrlPgDn, moves);
        s.run();
        const std::string first = s.readFile("d.dat").substr(24, 6);
        EXPECT_EQ(first, moves == 20 ? bytes({0, 0, 0, 0, 0x75, 0x0C}) : goodPrice);
    }
}

}  // namespace
}  // namespace recpad::test

namespace recpad::test {
namespace {

const char* const usageCopybook =
    "01 R.\n"
    " 05 AMT   PIC S9(9)V99 COMP-3.\n"  // 1-6
    " 05 QTY   PIC S9(3).\n"            // 7-9
    " 05 CNT   PIC 9(4) COMP.\n"        // 10-11
    " 05 NAT   PIC S9(4) COMP-5.\n"     // 12-13
    " 05 NAME  PIC X(4).\n";            // 14-17
constexpr int usageLength = 17;

struct TypedCase {
    std::string name;
    int field;  // 0 for AMT, in the view's order
    std::string typed;
    std::string bytes;    // the field's bytes afterwards
    std::string refusal;  // shown on the dialogue rows, or empty
};

// Enter on a field, the value, Enter: the page row takes the bytes, or the refusal is shown and
// Esc leaves the prompt with nothing changed.
TEST(RecordView, EnterTypesAValueIntoTheFieldsUsage) {
    const std::string blank(usageLength, ' ');
    const std::vector<TypedCase> cases = {
        {"packed", 0, "-19.00", bytes({0, 0, 0, 1, 0x90, 0x0D}), ""},
        {"packed, the largest", 0, "999999999.99", bytes({0x99, 0x99, 0x99, 0x99, 0x99, 0x9C}), ""},
        {"packed, too many digits", 0, "1000000000", "      ",
         "too many digits before the point (at most 9)"},
        {"packed, too many after the point", 0, "1.001", "      ",
         "too many digits after the point (at most 2)"},
        {"zoned, overpunched minus as GnuCOBOL writes it", 1, "-12", bytes({'0', '1', 0x72}), ""},
        {"zoned, not a digit", 1, "1X", "   ", "not a digit: 'X'"},
        {"binary", 2, "1234", bytes({0x04, 0xD2}), ""},
        {"binary, a sign for an unsigned field", 2, "-1", "  ", "a sign for an unsigned field"},
        {"COMP-5, every bit", 3, "-1", bytes({0xFF, 0xFF}), ""},
        {"text, padded", 4, "AB", "AB  ", ""},
        {"text, too long", 4, "ABCDE", "    ", "text longer than the field (4 bytes)"},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        s.writeFile("d.dat", blank + blank);
        s.editor->layout = layoutOf(usageCopybook);
        s.open("d.dat", std::to_string(usageLength)).press(ctrlQ).type("R");
        s.press(key::down, c.field).press(key::enter).line(c.typed);
        if (!c.refusal.empty()) s.press(key::esc);
        std::string dialogue;
        s.console.beforePoll = [&] {
            for (int r = dialogueTop; r <= dialogueBottom; ++r)
                if (s.rowTrimmed(r).starts_with("Refused")) dialogue = s.rowTrimmed(r);
        };
        s.press(key::esc).press(key::ctrl('K')).type("D");
        s.run();
        const Field& f = s.editor->layout.fields.at(std::size_t(c.field));
        const std::string data = s.readFile("d.dat");
        EXPECT_EQ(data.substr(std::size_t(f.start - 1), std::size_t(f.length)), c.bytes);
        EXPECT_EQ(data.substr(std::size_t(usageLength)), blank);  // record 2 untouched
        if (!c.refusal.empty()) {
            EXPECT_EQ(dialogue, "Refused: " + c.refusal);
        }
        EXPECT_EQ(s.bells(), c.refusal.empty() ? 0 : 1);
    }
}

}  // namespace
}  // namespace recpad::test

namespace recpad::test {
namespace {

// What becomes of record 1 after a typed value and the keys that follow; nothing is written but
// by Ctrl-K D.
struct AfterCase {
    std::string name;
    bool readOnly;
    int codePage;
    std::vector<ScriptKey> keys;  // in the view on NAME, after Enter
    std::string name4;            // NAME's bytes in the page row afterwards
    std::string message;          // the message field, trimmed
};

TEST(RecordView, ATypedValueIsAnEditOfTheRowUndoneReadOnlyRefusedAndInTheCodePage) {
    const std::vector<AfterCase> cases = {
        {"Esc at the prompt leaves with nothing done", false, 0,
         support::seq({support::typed("AB"), {key::esc}}), "    ", ""},
        {"Ctrl-C too", false, 0, support::seq({support::typed("AB"), {key::ctrl('C')}}), "    ",
         ""},
        {"Ctrl-U undoes it in one step", false, 0,
         support::seq({support::typed("AB"), {key::enter, key::ctrl('U')}}), "    ",
         "Undone: value, 0 left"},
        {"Ctrl-Q U redoes it", false, 0,
         support::seq({support::typed("AB"), {key::enter, key::ctrl('U'), ctrlQ, "U"}}), "AB  ",
         "Redone: value, 0 left"},
        {"read only: refused before the prompt", true, 0, {}, "    ", "READ ONLY"},
        {"text in the code page, padded with its blanks", false, findCodePage("037"),
         support::seq({support::typed("AB"), {key::enter}}), bytes({0xC1, 0xC2, 0x40, 0x40}), ""},
    };
    for (const AfterCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        const std::string blank =
            c.codePage == 0 ? std::string(usageLength, ' ') : std::string(usageLength, '\x40');
        s.writeFile("d.dat", blank);
        s.editor->layout = layoutOf(usageCopybook);
        s.editor->readOnly = c.readOnly;
        s.editor->codePage = c.codePage;
        s.open("d.dat", std::to_string(usageLength)).press(ctrlQ).type("R");
        s.press(key::down, 4).press(key::enter);
        for (const ScriptKey& k : c.keys) s.press(k);
        s.run();
        EXPECT_EQ(s.editor->page.row(1).substr(13, 4), c.name4) << s.screen();
        std::string message = s.row(messageRow).substr(messageColumn - 1, messageWidth);
        message.erase(message.find_last_not_of(' ') + 1);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(s.readFile("d.dat"), blank);            // the end of input writes nothing
        EXPECT_EQ(s.rowTrimmed(5).substr(0, 4), "NAME");  // back in the view
    }
}

// The value is typed in the file's code page: a character the page cannot hold (box-drawing
// 0xCE of 437 has none in 037) rings and is named while the prompt waits, and is not typed; the
// rest of the value goes in.
TEST(RecordView, ACharacterThePageCannotHoldIsRefusedAsItIsTyped) {
    Scenario s;
    const std::string blank(usageLength, '\x40');
    s.writeFile("d.dat", blank);
    s.editor->layout = layoutOf(usageCopybook);
    s.editor->codePage = findCodePage("037");
    s.open("d.dat", std::to_string(usageLength)).press(ctrlQ).type("R");
    s.press(key::down, 4).press(key::enter).type("A\xCE").press(key::enter);
    std::string waiting;
    s.console.beforePoll = [&] {
        if (s.console.pendingKeys.size() == 1) waiting = s.row(messageRow);
    };
    s.run();
    EXPECT_NE(waiting.find("No \xCE (U+256C) in page 037"), std::string::npos) << waiting;
    EXPECT_EQ(s.bells(), 1);
    EXPECT_EQ(s.editor->page.row(1).substr(13, 4), bytes({0xC1, 0x40, 0x40, 0x40}));
}

}  // namespace
}  // namespace recpad::test
