// A COBOL copybook as the layout, through the real program: refused at start when it cannot
// be read, its values written by --csv and --json.
#include <string>
#include <vector>

#include "e2e_support.h"

namespace recpad::e2e {
namespace {

const char* copybook =
    "      * A record of a name and an amount.\n"
    "       01  CUST-REC.\n"
    "           05  CUST-NAME    PIC X(6).\n"
    "           05  CUST-AMT     PIC S9(9)V99 COMP-3.\n";

std::string record(const std::string& name, const std::string& amount) {
    return name + amount;
}

TEST(Copybooks, ACopybookAtFaultIsRefusedWithItsLineAndColumn) {
    struct Case {
        std::string copybook;
        std::vector<std::string> arguments;
        std::string message;
    };
    const std::vector<std::string> withCopybook = {"--csv", "-l", "REC.CPY", "DATA.DAT", "12"};
    const std::vector<Case> cases = {
        {"01 R.\n  05 A PIC X FOO.\n", withCopybook,
         "copybook REC.CPY, line 2, column 14: expected a clause such as PIC, USAGE, OCCURS or "
         "REDEFINES, or the period, found \"FOO\""},
        {copybook,
         {"--csv", "-l", "REC.CPY", "DATA.DAT", "10"},
         "copybook REC.CPY: the record CUST-REC is 12 bytes long, longer than the record length "
         "10"},
        {"01 A.\n 05 X PIC X(10).\n01 B.\n 05 Y PIC X(20).\n", withCopybook,
         "copybook REC.CPY: no 01 level of the copybook is 12 bytes long: A (10 bytes), B (20 "
         "bytes); choose one with --record NAME"},
        {"column,start,length\nA,1,5\n",
         {"--csv", "--record", "A", "-l", "REC.CPY", "DATA.DAT", "12"},
         "--record, --binary-order and --float go with a copybook, and REC.CPY is a CSV schema"},
        {copybook,
         {"--csv", "--binary-order", "middle", "-l", "REC.CPY", "DATA.DAT", "12"},
         "--binary-order 'middle' is neither big nor little"},
        {copybook,
         {"--csv", "--records", "5-2", "-l", "REC.CPY", "DATA.DAT", "12"},
         "--records '5-2' is no range FROM-TO of record numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TestDirectory dir;
        dir.write("DATA.DAT", record("ABC   ", std::string("\x00\x00\x00\x01\x90\x0D", 6)));
        dir.write("REC.CPY", c.copybook);
        const Captured run = runCaptured(dir, c.arguments);
        EXPECT_TRUE(endedWithStatus(run.status, 2));
        EXPECT_EQ(run.err, "recpad: " + c.message + "; try 'recpad --help'\n");
        EXPECT_EQ(run.out, "");
    }
}

TEST(Copybooks, CsvAndJsonWriteTheValuesAndCountTheInvalidOnes) {
    TestDirectory dir;
    dir.write("REC.CPY", copybook);
    dir.write("DATA.DAT", record("TIMIKA", std::string("\x00\x00\x00\x01\x90\x0D", 6)) +
                              record("BAD   ", std::string("\x00\x00\x00\x01\x90\x07", 6)) +
                              record("ZERO  ", std::string("\x00\x00\x00\x00\x00\x0C", 6)));
    const Captured csv = runCaptured(dir, {"--csv", "-l", "REC.CPY", "DATA.DAT", "12"});
    EXPECT_TRUE(endedWithStatus(csv.status, 1));
    EXPECT_EQ(csv.out, "CUST-NAME,CUST-AMT\nTIMIKA,-19.00\nBAD,\nZERO,0.00\n");
    EXPECT_EQ(csv.err, "recpad: 1 value was invalid, written as empty cells\n");
    const Captured json =
        runCaptured(dir, {"--json", "--records", "2-3", "-l", "REC.CPY", "DATA.DAT", "12"});
    EXPECT_TRUE(endedWithStatus(json.status, 1));
    EXPECT_EQ(
        json.out,
        "{\"CUST-NAME\":\"BAD\",\"CUST-AMT\":null}\n{\"CUST-NAME\":\"ZERO\",\"CUST-AMT\":0.00}\n");
    EXPECT_EQ(json.err, "recpad: 1 value was invalid, written as null\n");
    const Captured slice =
        runCaptured(dir, {"--csv", "--records", "3", "-l", "REC.CPY", "DATA.DAT", "12"});
    EXPECT_TRUE(endedNormally(slice.status));
    EXPECT_EQ(slice.out, "CUST-NAME,CUST-AMT\nZERO,0.00\n");
}

TEST(Copybooks, JsonOfACsvSchemaOrOfWholeRecordsWritesText) {
    TestDirectory dir;
    dir.write("S.CSV", "column,start,length\nA,1,6\nB,7,4\n");
    dir.write("DATA.DAT", "  ab  x\"  ");
    const Captured schema = runCaptured(dir, {"--json", "-l", "S.CSV", "DATA.DAT", "10"});
    EXPECT_TRUE(endedNormally(schema.status));
    EXPECT_EQ(schema.out, "{\"A\":\"ab\",\"B\":\"x\\\"\"}\n");
    const Captured whole = runCaptured(dir, {"--json", "DATA.DAT", "5"});
    EXPECT_TRUE(endedNormally(whole.status));
    EXPECT_EQ(whole.out, "{\"record\":\"  ab \"}\n{\"record\":\" x\\\"  \"}\n");
}

}  // namespace
}  // namespace recpad::e2e
